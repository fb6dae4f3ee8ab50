/*
 * Writes a collection as one HTML string from top to bottom: a style sheet in the collection's
 * colours, an index, the entries, then a script that filters both. The two loops walk the entries
 * in the same order and write one index item and one section apiece, and the script relies on that
 * when it hides links[i] together with entries[i]. Titles, words and lines are escaped before they
 * join the page.
 */
#include "tools/glossary_page.h"

#include <cstdio>

#include "platform/terminal/colours.h"
#include "shell/colour_scheme.h"

namespace wordview::tools {

namespace {

// Goes through the text once, so the & of a replacement is not escaped again: a<b&c becomes
// a&lt;b&amp;c. The bytes of a multi-byte UTF-8 character are all above 127 and pass through
// unchanged.
std::string Escaped(const std::string& text) {
  std::string out;
  out.reserve(text.size());
  for (char c : text) {
    switch (c) {
      case '&':
        out += "&amp;";
        break;
      case '<':
        out += "&lt;";
        break;
      case '>':
        out += "&gt;";
        break;
      case '"':
        out += "&quot;";
        break;
      default:
        out += c;
    }
  }
  return out;
}

// A PC colour as CSS writes it: the VGA palette's "#rrggbb".
std::string Css(int colour) {
  // Only the low four bits choose the colour, so 17 gives the same as 1.
  Rgb rgb = VgaColour(colour & 15);
  // Room for the #, six hex digits and the closing zero.
  char text[8];
  std::snprintf(text, sizeof text, "#%02x%02x%02x", rgb.red, rgb.green, rgb.blue);
  return text;
}

// Filters the entries and the index by what is typed, folding case and accents away as the
// data tools' search does.
constexpr const char* kSearchScript = R"(<script>
(function () {
  var box = document.getElementById("search");
  var entries = document.querySelectorAll("main > section");
  var links = document.querySelectorAll("#index li");
  function fold(text) {
    return text.normalize("NFD").replace(/[\u0300-\u036f]/g, "").toLowerCase();
  }
  var texts = Array.prototype.map.call(entries, function (entry) { return fold(entry.textContent); });
  box.hidden = false;
  box.addEventListener("input", function () {
    var wanted = fold(box.value.trim());
    for (var i = 0; i < entries.length; ++i) {
      var hide = wanted !== "" && texts[i].indexOf(wanted) < 0;
      entries[i].hidden = hide;
      links[i].hidden = hide;
    }
  });
})();
</script>
)";

}  // namespace

std::string FormatGlossaryPage(const ExchangeCollection& collection) {
  const ColourScheme colours = CollectionColoursOnColourDisplay(collection.collection);
  // Escaped once here for both uses below, in the head and in the heading, so it must not be
  // escaped again there.
  const std::string title = collection.title.empty()
                                ? std::string("Collection ") + collection.collection
                                : Escaped(collection.title);
  // Text lines start in column 3 of collection D and column 1 of collection R.
  const int textIndent = collection.collection == 'R' ? 0 : 2;
  std::string page =
      "<!DOCTYPE html>\n<html>\n<head>\n<meta charset=\"utf-8\">\n"
      "<meta name=\"viewport\" content=\"width=device-width, initial-scale=1\">\n"
      "<meta name=\"generator\" content=\"wordview-data\">\n<title>" +
      title + "</title>\n<style>\n" +
      "body { margin: 0; padding: 1em 2ch; background: " + Css(colours.backgroundColour) +
      "; color: " + Css(colours.textColour) + "; font-family: monospace; }\n" +
      "h1 { font-size: 1em; text-align: center; color: " + Css(colours.emphasisColour) + "; }\n" +
      "a { color: inherit; }\n"
      "#index ul { list-style: none; padding: 0; columns: 20ch; }\n"
      "#search { font: inherit; width: 40ch; margin-bottom: 1em; }\n"
      "main > section h2 { display: inline-block; margin: 1em 0 0; padding: 0 1ch; "
      "font-size: 1em; font-weight: normal; background: " +
      Css(colours.wordLineBackground) + "; color: " + Css(colours.highlightColour) + "; }\n" +
      "main > section pre { margin: 0 0 0 " + std::to_string(textIndent) +
      "ch; font: inherit; }\n"
      "[hidden] { display: none !important; }\n"
      "</style>\n</head>\n<body>\n<h1>" +
      title + "</h1>\n" +
      "<input id=\"search\" type=\"search\" placeholder=\"Search the entries\" "
      "aria-label=\"Search the entries\" hidden>\n"
      "<nav id=\"index\">\n<ul>\n";
  for (std::size_t i = 0; i < collection.entries.size(); ++i) {
    // Numbered from 1 to match the section ids below; a word that occurs twice still gets an
    // anchor for each entry.
    page += "<li><a href=\"#entry-" + std::to_string(i + 1) + "\">" +
            Escaped(collection.entries[i].word) + "</a></li>\n";
  }
  page += "</ul>\n</nav>\n<main>\n";
  for (std::size_t i = 0; i < collection.entries.size(); ++i) {
    const ExchangeEntry& entry = collection.entries[i];
    page += "<section id=\"entry-" + std::to_string(i + 1) + "\">\n<h2>" + Escaped(entry.word) +
            "</h2>\n<pre>\n";  // the parser drops a line end right after <pre>
    for (std::size_t j = 0; j < entry.lines.size(); ++j) {
      // A line end goes between lines, not after the last, so three lines get two. An empty first
      // line survives, because the parser drops only the one line end after the opening tag.
      if (j > 0) page += '\n';
      page += Escaped(entry.lines[j]);
    }
    page += "</pre>\n</section>\n";
  }
  page += "</main>\n";
  // Must come after the sections: the script runs as soon as it is parsed and looks up the entries
  // at once.
  page += kSearchScript;
  page += "</body>\n</html>\n";
  return page;
}

}  // namespace wordview::tools
