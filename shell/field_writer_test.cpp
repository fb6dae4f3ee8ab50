/*
 * Checks the writer against the reader itself: a value is encoded, a separator is added, and a
 * SequentialFieldReader must give the value back. The remaining tests pin the exact text, quoted
 * or bare, and the reason given for each refusal.
 */
#include "shell/field_writer.h"

#include <gtest/gtest.h>

#include "shell/field_reader.h"

namespace wordview {
namespace {

// Every written field must come back from the program's reader as the value it was made from,
// with the next field intact behind it.
TEST(FieldWriterTest, ReaderGivesBackEveryValueItWrites) {
  const std::string values[] = {
      "PLAIN WORD",          "",
      "COMMA, INSIDE",       "O\"NEIL",
      "  LEADING BLANKS",    "TRAILING BLANKS  ",
      "\tTAB FIRST",         "LINE\r\nEND",
      "LONE\nFEED",          "x999",
      std::string(254, 'L'), "\xDA\xC4\xBF box",
  };
  for (const std::string& value : values) {
    EncodedField field = EncodeStringField(value);
    ASSERT_EQ(field.error, "") << value;
    // The NEXT line catches a value that reads back right but leaves its separator or closing
    // quote behind, as one of 255 bytes would.
    const std::string bytes = field.text + "\r\nNEXT\r\n";
    SequentialFieldReader reader(bytes);
    EXPECT_EQ(reader.ReadString(), value) << field.text;
    EXPECT_EQ(reader.ReadString(), "NEXT") << field.text;
    EXPECT_TRUE(reader.AtEnd()) << field.text;
  }
}

// O"NEIL stays bare because the reader takes a quote as an opening one only at the start of a
// field.
TEST(FieldWriterTest, QuotesOnlyWhereTheReaderNeedsThem) {
  struct Case {
    std::string value;
    std::string text;
  } cases[] = {
      {"PLAIN", "PLAIN"}, {"O\"NEIL", "O\"NEIL"}, {"A, B", "\"A, B\""},
      {" A", "\" A\""},   {"A ", "\"A \""},
  };
  for (const Case& c : cases) EXPECT_EQ(EncodeStringField(c.value).text, c.text) << c.value;
}

// The need for quotes is settled first: "QUOTED" needs none and fails on its first byte, while a
// leading blank makes the PADDED value need quotes it cannot have.
TEST(FieldWriterTest, RefusesValuesNoFieldCanCarry) {
  struct Case {
    std::string value;
    std::string reason;
  } cases[] = {
      {std::string(255, 'L'), "longer than 254"},
      {std::string("NUL\0BYTE", 8), "byte 0"},
      {"EOF\x1a", "byte 26"},
      {"\"QUOTED\"", "begins with a double quote"},
      {"SAY \"HI\", ALL", "needs double quotes"},
      {" \"PADDED", "needs double quotes"},
  };
  for (const Case& c : cases) {
    EncodedField field = EncodeStringField(c.value);
    EXPECT_NE(field.error.find(c.reason), std::string::npos) << c.value << ": " << field.error;
    EXPECT_EQ(field.text, "") << c.value;
  }
}

// Both ends of the range are included; the reader negates in a long, so 32768 fits on the way to
// -32768.
TEST(FieldWriterTest, NumbersAreWrittenInDecimal) {
  for (int16_t value : {int16_t{0}, int16_t{24}, int16_t{-32768}, int16_t{32767}}) {
    const std::string bytes = EncodeNumberField(value) + ",";
    SequentialFieldReader reader(bytes);
    EXPECT_EQ(reader.ReadNumber(), value);
  }
}

}  // namespace
}  // namespace wordview
