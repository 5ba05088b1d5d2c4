// --help: made from the options table and the keys, every row's text in every document.
#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <fstream>
#include <iterator>
#include <sstream>
#include <string>
#include <vector>

#include "director/timeline.h"
#include "shell/help.h"

namespace {

TEST(Help, ListsFromAndLoop) {
  const std::string help = usageText();
  EXPECT_NE(help.find("--from MS"), std::string::npos);
  EXPECT_NE(help.find("--loop"), std::string::npos);
}

TEST(Help, ListsTheKeysWhileTheShowPlays) {
  const std::string help = usageText();
  for (const char* key : {"Escape", "F11", "Left", "Right", "Page Down", "Page Up", "Home",
                          "Space", "Keypad -", "Keypad +", "=", "M"})
    EXPECT_NE(help.find(key), std::string::npos) << key;
}

// --help is the two tables: every row's usage and text, no line past 80 columns.
TEST(Help, IsMadeFromTheTables) {
  const std::string help = usageText();
  std::string joined;  // the help with every run of spaces and line breaks one space
  for (char c : help)
    if (!(c == ' ' || c == '\n') || (!joined.empty() && joined.back() != ' '))
      joined += c == '\n' ? ' ' : c;
  for (const OptionRow& row : optionRows()) {
    if (row.text == nullptr) continue;
    EXPECT_NE(help.find("\n  " + optionUsage(row)), std::string::npos) << row.name;
    EXPECT_NE(joined.find(row.text), std::string::npos) << row.text;
  }
  for (const KeyRow& row : keyRows()) {
    EXPECT_NE(help.find("\n  " + std::string(row.keys)), std::string::npos) << row.keys;
    EXPECT_NE(joined.find(row.text), std::string::npos) << row.text;
  }
  std::istringstream lines(help);
  for (std::string line; std::getline(lines, line);) EXPECT_LE(line.size(), 80u) << line;
}

// The --from row's range ends where the show does.
TEST(Help, FromRowNamesTheShowsEnd) {
  int found = 0;
  for (const OptionRow& row : optionRows()) {
    if (std::string(row.name) != "--from") continue;
    ++found;
    EXPECT_NE(std::string(row.text).find("0 to " + std::to_string(kShowEndAfterMs) + ")"),
              std::string::npos)
        << row.text;
  }
  EXPECT_EQ(found, 1);
}

// The arguments of a manual page request line: words, or "quoted words".
std::vector<std::string> requestArguments(const std::string& line) {
  std::vector<std::string> words;
  size_t at = 0;
  while (at < line.size()) {
    if (line[at] == ' ') {
      ++at;
      continue;
    }
    const bool quoted = line[at] == '"';
    const size_t start = quoted ? at + 1 : at;
    size_t end = line.find(quoted ? '"' : ' ', start);
    if (end == std::string::npos) end = line.size();
    words.push_back(line.substr(start, end - start));
    at = end + 1;
  }
  return words;
}

// A manual page's text as it reads: comments dropped; the font requests' arguments joined
// (with spaces for .B and .I, without for the alternating ones such as .BR); other requests
// a break; the escapes for minus, times, fonts and zero width replaced.
std::string manualPageText(const std::string& source) {
  std::istringstream lines(source);
  std::string out;
  for (std::string line; std::getline(lines, line);) {
    if (line.rfind(".\\\"", 0) == 0) continue;
    if (line.empty() || line[0] != '.') {
      out += line + ' ';
      continue;
    }
    const size_t space = line.find(' ');
    const std::string request = line.substr(1, space == std::string::npos ? space : space - 1);
    const std::vector<std::string> words = space == std::string::npos
                                               ? std::vector<std::string>{}
                                               : requestArguments(line.substr(space + 1));
    const bool alternating = request.size() == 2 && request != "TP" && request != "PP" &&
                             request != "IP" && request != "RS" && request != "RE" &&
                             request != "SH" && request != "TH" && request != "nf" &&
                             request != "fi" && request != "br";
    const bool font = request == "B" || request == "I";
    for (size_t n = 0; n < words.size() && (font || alternating); ++n)
      out += words[n] + (font && n + 1 < words.size() ? " " : "");
    out += ' ';
  }
  const std::pair<const char*, const char*> escapes[] = {{"\\-", "-"}, {"\\(mu", "x"},
                                                         {"\\fI", ""}, {"\\fB", ""},
                                                         {"\\fP", ""}, {"\\fR", ""},
                                                         {"\\&", ""}};
  for (const auto& [escape, text] : escapes)
    for (size_t at = out.find(escape); at != std::string::npos; at = out.find(escape, at))
      out.replace(at, std::string(escape).size(), text);
  return out;
}

// A document's words, to look a row up in: code marks (`) dropped, every run of white
// space one space, lower case.
std::string searchable(std::string text) {
  std::string out;
  for (char c : text) {
    if (c == '`') continue;
    const bool space = std::isspace(static_cast<unsigned char>(c)) != 0;
    if (space && (out.empty() || out.back() == ' ')) continue;
    out += space ? ' ' : static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  }
  return out;
}

std::string lowerCase(std::string text) {
  for (char& c : text) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return text;
}

// The names in a row's usage or keys: the options (words starting with -) or the keys
// (the parts between ", ").
std::vector<std::string> optionNames(const std::string& usage) {
  std::vector<std::string> names;
  std::istringstream words(usage);
  for (std::string word; words >> word;) {
    while (!word.empty() && (word.front() == '[')) word.erase(0, 1);
    while (!word.empty() && (word.back() == ']' || word.back() == ',')) word.pop_back();
    if (word.size() > 1 && word[0] == '-') names.push_back(word);
  }
  return names;
}

std::vector<std::string> keyNames(const std::string& keys) {
  std::vector<std::string> names;
  for (size_t at = 0; at <= keys.size();) {
    const size_t end = std::min(keys.find(", ", at), keys.size());
    names.push_back(keys.substr(at, end - at));
    at = end + 2;
  }
  return names;
}

// README.md, the manual page and the Windows README.txt each name every option and key of
// the tables and carry each row's text, word for word (case and line breaks aside).
TEST(Help, EveryDocumentCarriesEveryRow) {
  const struct {
    const char* path;  // in the source tree
    bool manualPage;
  } documents[] = {{"README.md", false},
                   {"docs/quartzmoth.6.in", true},
                   {"packaging/windows/README.txt", false}};
  for (const auto& document : documents) {
    SCOPED_TRACE(document.path);
    std::ifstream file(std::string(QUARTZMOTH_SOURCE_DIR) + "/" + document.path);
    ASSERT_TRUE(file) << document.path;
    const std::string source{std::istreambuf_iterator<char>(file), {}};
    std::string text = searchable(document.manualPage ? manualPageText(source) : source);
    // The Windows README names the program as it is typed there.
    for (size_t at = text.find("quartzmoth.exe"); at != std::string::npos;
         at = text.find("quartzmoth.exe", at))
      text.erase(at + 10, 4);
    for (const OptionRow& row : optionRows()) {
      if (row.text == nullptr) continue;
      for (const std::string& name : optionNames(optionUsage(row)))
        EXPECT_NE(text.find(name), std::string::npos) << "lacks the option " << name;
      EXPECT_NE(text.find(lowerCase(row.text)), std::string::npos)
          << "lacks the text of " << row.name << ": " << row.text;
    }
    for (const KeyRow& row : keyRows()) {
      for (const std::string& name : keyNames(row.keys))
        EXPECT_NE(text.find(lowerCase(name)), std::string::npos) << "lacks the key " << name;
      EXPECT_NE(text.find(lowerCase(row.text)), std::string::npos)
          << "lacks the text of " << row.keys << ": " << row.text;
    }
  }
}


std::string sourceFile(const char* path) {
  std::ifstream file(std::string(QUARTZMOTH_SOURCE_DIR) + "/" + path);
  EXPECT_TRUE(file) << path;
  return std::string{std::istreambuf_iterator<char>(file), {}};
}

// The manual page's SYNOPSIS shows every option the program takes.
TEST(Help, ManualSynopsisNamesEveryOption) {
  const std::string source = sourceFile("docs/quartzmoth.6.in");
  const size_t start = source.find(".SH SYNOPSIS\n"), end = source.find(".SH DESCRIPTION\n");
  ASSERT_NE(start, std::string::npos);
  ASSERT_NE(end, std::string::npos);
  std::vector<std::string> shown;
  for (const std::string& word : optionNames(manualPageText(source.substr(start, end - start))))
    shown.push_back(word.substr(0, word.find_first_of(" |")));
  for (const OptionRow& row : optionRows()) {
    if (row.parse == nullptr || std::string(row.name) == "-h") continue;
    EXPECT_NE(std::find(shown.begin(), shown.end(), row.name), shown.end())
        << "the SYNOPSIS lacks " << row.name;
  }
}

// On Windows the program is typed quartzmoth.exe, so its README says so in every command.
TEST(Help, WindowsReadmeTypesTheProgramAsQuartzmothExe) {
  const std::string readme = searchable(sourceFile("packaging/windows/README.txt"));
  EXPECT_EQ(readme.find("quartzmoth --"), std::string::npos)
      << "a command without .exe: " << readme.substr(readme.find("quartzmoth --"), 60);
}

// Where a document says what a viewer can do while the show plays, it does not leave out
// the keys: the package description, README.md, README.txt and the manual page.
TEST(Help, NoDocumentSaysEscapeIsTheOnlyKey) {
  for (const char* path : {"README.md", "docs/quartzmoth.6.in", "packaging/windows/README.txt",
                           "cmake/Install.cmake"}) {
    const std::string text = searchable(sourceFile(path));
    EXPECT_EQ(text.find("but to press escape"), std::string::npos) << path;
    EXPECT_NE(text.find("escape"), std::string::npos) << path << " does not say how to end it";
  }
}

// An option without a line of its own is named in the usage of a row that has one, so
// --help shows every option but the short -h.
TEST(Help, NamesEveryOption) {
  std::vector<std::string> shown;
  for (const OptionRow& row : optionRows())
    if (row.text != nullptr)
      for (const std::string& name : optionNames(optionUsage(row))) shown.push_back(name);
  for (const OptionRow& row : optionRows()) {
    if (row.parse == nullptr || std::string(row.name) == "-h") continue;
    EXPECT_NE(std::find(shown.begin(), shown.end(), row.name), shown.end()) << row.name;
  }
}

// The seek keys' rows are their table's keys, paired back and on, with the step in seconds.
TEST(Help, SeekRowsComeFromTheSeekKeys) {
  std::vector<std::string> rows;
  for (const KeyRow& row : keyRows()) rows.push_back(std::string(row.keys) + ": " + row.text);
  for (const char* expected :
       {"Left, Right: seek 5 seconds back or on",
        "Page Down, Page Up: seek 30 seconds back or on", "Home: goes back to the start"})
    EXPECT_NE(std::find(rows.begin(), rows.end(), expected), rows.end()) << expected;
}

// The volume keys' rows are their table's keys, the steps down in one, up in the other.
TEST(Help, VolumeRowsComeFromTheVolumeKeys) {
  std::vector<std::string> rows;
  for (const KeyRow& row : keyRows()) rows.push_back(std::string(row.keys) + ": " + row.text);
  for (const char* expected :
       {"9, -, Keypad -: lower the volume by 10 %", "0, +, =, Keypad +: raise the volume by 10 %",
        "M: mutes and unmutes the music"})
    EXPECT_NE(std::find(rows.begin(), rows.end(), expected), rows.end()) << expected;
}

}  // namespace
