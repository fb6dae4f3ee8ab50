/*
 * Checks the table writer and reader against lists of cases, and against each other. The write
 * cases compare a field's text in both forms and then pass it through TableRecord and ParseTable
 * to get it back. The read cases parse CSV only and compare either the fault or the records, which
 * Describe flattens into one string so that text and place are checked together.
 */
#include "tools/delimited_table.h"

#include <gtest/gtest.h>

#include "testing/test_case_names.h"

namespace wordview::tools {
namespace {

// How each field is written: quoted exactly when it holds the form's separator, a double
// quote or a line end, each double quote doubled.
struct WriteCase {
  const char* name;
  std::string text;
  std::string csv;
  std::string tsv;
};

// In lone_quote the one quote becomes two, and the pair around the field makes four.
const WriteCase kWriteCases[] = {
    {"plain", "ABACUS", "ABACUS", "ABACUS"},
    {"empty", "", "", ""},
    {"blanks_at_the_ends_stay_plain", " a b ", " a b ", " a b "},
    {"comma_quoted_only_in_csv", "salt, pepper", "\"salt, pepper\"", "salt, pepper"},
    {"tab_quoted_only_in_tsv", "a\tb", "a\tb", "\"a\tb\""},
    {"double_quote_doubled", "the \"best\"", "\"the \"\"best\"\"\"", "\"the \"\"best\"\"\""},
    {"line_feed_quoted", "one\ntwo", "\"one\ntwo\"", "\"one\ntwo\""},
    {"carriage_return_quoted", "one\rtwo", "\"one\rtwo\"", "\"one\rtwo\""},
    {"lone_quote", "\"", "\"\"\"\"", "\"\"\"\""},
};

class TableWriteTest : public testing::TestWithParam<WriteCase> {};

TEST_P(TableWriteTest, QuotesWhatItMust) {
  const WriteCase& c = GetParam();
  EXPECT_EQ(TableFieldText(c.text, kCsvForm), c.csv);
  EXPECT_EQ(TableFieldText(c.text, kTsvForm), c.tsv);
  // And the reader gives back the text from either form.
  for (const TableForm* form : {&kCsvForm, &kTsvForm}) {
    // The second field puts a separator after the tested text, so the reader must also stop at the
    // right byte. For the empty case the CSV record is ",x" and its line end.
    ParsedTable table = ParseTable(TableRecord({c.text, "x"}, *form), *form);
    ASSERT_EQ(table.error, "");
    // ASSERT rather than EXPECT: the indexing below is valid only when these sizes hold.
    ASSERT_EQ(table.records.size(), 1u);
    ASSERT_EQ(table.records[0].size(), 2u);
    EXPECT_EQ(table.records[0][0].text, c.text);
  }
}

INSTANTIATE_TEST_SUITE_P(Fields, TableWriteTest, testing::ValuesIn(kWriteCases),
                         test_cases::CaseName);

TEST(TableWriteTest, RecordsEndAsEachFormEndsThem) {
  EXPECT_EQ(TableRecord({"a", "b,c"}, kCsvForm), "a,\"b,c\"\r\n");
  EXPECT_EQ(TableRecord({"a", "b,c"}, kTsvForm), "a\tb,c\n");
}

// What the reader makes of a CSV input: the fields of each record with the line and column
// where each begins, written "text@line:column" and records separated by " | ", or the fault.
struct ReadCase {
  const char* name;
  std::string input;
  std::string records;
  std::string error;
};

// Columns count input bytes, quotes included. In doubled_quote the quoted field takes columns 1 to
// 12 and the comma 13, so x begins at 14, though the field's text is shorter.
const ReadCase kReadCases[] = {
    {"plain_records_lf", "a,b\nc,d\n", "a@1:1 b@1:3 | c@2:1 d@2:3", ""},
    {"crlf_line_ends", "a,b\r\nc,d\r\n", "a@1:1 b@1:3 | c@2:1 d@2:3", ""},
    {"no_line_end_after_the_last_record", "a,b", "a@1:1 b@1:3", ""},
    {"empty_fields", ",\n", "@1:1 @1:2", ""},
    {"quoted_separator", "\"a,b\",c\n", "a,b@1:1 c@1:7", ""},
    {"doubled_quote", "\"say \"\"hi\"\"\",x\n", "say \"hi\"@1:1 x@1:14", ""},
    {"line_end_inside_quotes", "\"one\ntwo\",x\ny,z\n", "one\ntwo@1:1 x@2:6 | y@3:1 z@3:3", ""},
    {"crlf_inside_quotes_kept", "\"one\r\ntwo\"\n", "one\r\ntwo@1:1", ""},
    {"a_lone_cr_is_text", "a\rb,c\n", "a\rb@1:1 c@1:5", ""},
    {"empty_line_is_a_record_of_one_empty_field", "a,b\n\nc,d\n",
     "a@1:1 b@1:3 | @2:1 | c@3:1 d@3:3", ""},
    {"unclosed_quote", "a,b\n\"never\nclosed,x\n", "",
     "line 2, column 1: the quoted field begun here has no closing quote"},
    {"stray_quote", "a,b\nsay \"hi\",x\n", "",
     "line 2, column 5: a double quote inside a field that does not begin with one (quote the "
     "field and double the quote)"},
    {"text_after_closing_quote", "\"a\"b,c\n", "",
     "line 1, column 4: after a closing quote comes the next field or the end of the record"},
};

std::string Describe(const ParsedTable& table) {
  std::string out;
  for (const auto& record : table.records) {
    // An empty out can only mean the first record, since even an empty field writes its place.
    if (!out.empty()) out += " | ";
    for (std::size_t i = 0; i < record.size(); ++i) {
      if (i > 0) out += ' ';
      out += record[i].text + "@" + std::to_string(record[i].line) + ":" +
             std::to_string(record[i].column);
    }
  }
  return out;
}

class TableReadTest : public testing::TestWithParam<ReadCase> {};

TEST_P(TableReadTest, ReadsRecordsOrNamesTheFault) {
  const ReadCase& c = GetParam();
  ParsedTable table = ParseTable(c.input, kCsvForm);
  EXPECT_EQ(table.error, c.error);
  // After a fault the records are not compared: the ones completed before it are still in the
  // table, as a and b are in unclosed_quote.
  if (c.error.empty()) {
    EXPECT_EQ(Describe(table), c.records);
  }
}

INSTANTIATE_TEST_SUITE_P(Inputs, TableReadTest, testing::ValuesIn(kReadCases),
                         test_cases::CaseName);

}  // namespace
}  // namespace wordview::tools
