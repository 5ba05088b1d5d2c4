// Every OpenGL and GLU call and enumerant the show's sources and the platform layer use is
// one the layer has: declared in gl11/gl11.h and, for a call, defined in gl11/api.cpp. The
// check reads the sources as text: comments and string literals left out (the platform layer
// loads the framebuffer-object entry points of the GL underneath by name, in strings), and
// the functions of the program's own named gl* (glVersion) not counted as GL's.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <regex>
#include <set>
#include <sstream>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;

std::string readFile(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  std::ostringstream text;
  text << in.rdbuf();
  return text.str();
}

// The text with its comments and string and character literals blanked.
std::string code(const std::string& text) {
  std::string out;
  for (size_t i = 0; i < text.size(); ++i) {
    if (text.compare(i, 2, "//") == 0) {
      while (i < text.size() && text[i] != '\n') ++i;
      out += '\n';
    } else if (text.compare(i, 2, "/*") == 0) {
      const size_t end = text.find("*/", i + 2);
      i = end == std::string::npos ? text.size() : end + 1;
      out += ' ';
    } else if (text.compare(i, 2, "R\"") == 0) {
      const size_t open = text.find('(', i);
      const std::string close = ")" + text.substr(i + 2, open - i - 2) + "\"";
      i = text.find(close, open) + close.size() - 1;
      out += "\"\"";
    } else if (text[i] == '"' || text[i] == '\'') {
      const char quote = text[i];
      for (++i; i < text.size() && text[i] != quote; ++i)
        if (text[i] == '\\') ++i;
      out += "\"\"";
    } else {
      out += text[i];
    }
  }
  return out;
}

std::set<std::string> matches(const std::string& text, const std::regex& pattern, int group) {
  std::set<std::string> found;
  for (auto it = std::sregex_iterator(text.begin(), text.end(), pattern);
       it != std::sregex_iterator(); ++it)
    found.insert((*it)[group].str());
  return found;
}

const std::regex kCall(R"(\b(glu?[A-Z][A-Za-z0-9]*)\s*\()");
const std::regex kEnumerant(R"(\b(GLU?_[A-Z0-9_]+)\b)");
// A function's declaration or definition at the start of a line: "type name(".
const std::regex kFunction(R"((?:^|\n)[A-Za-z_][A-Za-z0-9_ \*&:<>]*?\b(glu?[A-Z][A-Za-z0-9]*)\()");
const std::regex kDefine(R"(#define\s+(GLU?_[A-Z0-9_]+)\s)");

struct Missing {
  std::set<std::string> calls;       // used, not declared or not defined by the layer
  std::set<std::string> enumerants;  // used, not defined by the layer
};

// What of the sources' GL the layer lacks, given the sources' text, the layer's header and
// its entry points' definitions.
Missing missingFromLayer(const std::vector<std::string>& sources, const std::string& header,
                         const std::string& definitions) {
  const std::set<std::string> declared = matches(code(header), kFunction, 1);
  const std::set<std::string> defined = matches(code(definitions), kFunction, 1);
  const std::set<std::string> defines = matches(header, kDefine, 1);
  std::set<std::string> own;  // functions of the program's own named gl*
  for (const std::string& source : sources)
    for (const std::string& name : matches(code(source), kFunction, 1)) own.insert(name);
  Missing missing;
  for (const std::string& source : sources) {
    const std::string text = code(source);
    for (const std::string& call : matches(text, kCall, 1))
      if (!own.count(call) && (!declared.count(call) || !defined.count(call)))
        missing.calls.insert(call);
    for (const std::string& name : matches(text, kEnumerant, 1))
      if (!defines.count(name)) missing.enumerants.insert(name);
  }
  return missing;
}

std::string joined(const std::set<std::string>& names) {
  std::string out;
  for (const std::string& name : names) out += name + " ";
  return out;
}

}  // namespace

TEST(LayerCoverage, EveryCallAndEnumerantTheProgramUsesIsTheLayers) {
  const fs::path top = QUARTZMOTH_SOURCE_DIR;
  std::vector<std::string> sources;
  for (const auto& entry : fs::recursive_directory_iterator(top / "src")) {
    const fs::path& path = entry.path();
    if (path.string().find("/src/gl11/") != std::string::npos) continue;
    if (path.extension() == ".cpp" || path.extension() == ".h") sources.push_back(readFile(path));
  }
  ASSERT_GT(sources.size(), 50u);
  const std::string header = readFile(top / "src/gl11/gl11.h");
  const std::string definitions = readFile(top / "src/gl11/api.cpp");
  const Missing missing = missingFromLayer(sources, header, definitions);
  EXPECT_TRUE(missing.calls.empty()) << "calls the layer lacks: " << joined(missing.calls);
  EXPECT_TRUE(missing.enumerants.empty())
      << "enumerants the layer lacks: " << joined(missing.enumerants);
  // The check sees the show's calls at all: a few it must have found and accepted.
  const std::string all = [&] {
    std::string text;
    for (const std::string& source : sources) text += code(source);
    return text;
  }();
  for (const char* call : {"glInterleavedArrays", "gluBuild2DMipmaps", "glCopyTexSubImage2D"})
    EXPECT_TRUE(matches(all, kCall, 1).count(call)) << call;
}

TEST(LayerCoverage, FindsWhatTheLayerLacks) {
  const std::string header = "#define GL_BLEND 0x0BE2\nvoid glEnable(GLenum cap);\n"
                             "void glBegin(GLenum mode);\n";
  const std::string definitions = "void glEnable(GLenum cap) { start(); }\n";
  const std::vector<std::string> sources = {
      "int glVersion();\n",  // the program's own
      "void f() {\n  glEnable(GL_BLEND);\n  glBegin(GL_QUADS);\n"
      "  gluSphere (q, 1, 8, 8);  // glFog(GL_FOG)\n"
      "  load(\"glGenFramebuffers(\", GL_FRAMEBUFFER);\n  glVersion();\n}\n"};
  const Missing missing = missingFromLayer(sources, header, definitions);
  // glBegin is declared but not defined; gluSphere is neither; GL_QUADS and GL_FRAMEBUFFER
  // are not defined. Comments and strings do not count.
  EXPECT_EQ(missing.calls, (std::set<std::string>{"glBegin", "gluSphere"}));
  EXPECT_EQ(missing.enumerants, (std::set<std::string>{"GL_FRAMEBUFFER", "GL_QUADS"}));
}
