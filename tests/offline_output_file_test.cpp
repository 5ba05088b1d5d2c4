// Output files: replaced through a temporary file, permissions and links kept, nothing that
// is not a regular file written or removed, nothing left behind; new files never replace.
#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "offline/output_file.h"

namespace {

namespace fs = std::filesystem;

// Runs the output-file functions on real files in a fresh folder for each test and judges them by
// what is on disk afterwards: contents, permissions, file types and the names present. Comparing
// the folder's whole listing also exposes a temporary file that stayed behind. Replacing is tried
// as a single call and in steps, where a file begun and written but then discarded or dropped must
// leave the old one intact. The error string carries the reason out of a failed call.
class OutputFileTest : public ::testing::Test {
 protected:
  void SetUp() override {
    char name[] = "/tmp/quartzmoth-output-test-XXXXXX";
    // mkdtemp writes the folder's final name over the X's, so name has to be a writable array.
    ASSERT_NE(mkdtemp(name), nullptr);
    folder = name;
  }
  void TearDown() override { fs::remove_all(folder); }

  std::string path(const char* name) const { return folder + "/" + name; }
  void put(const std::string& file, const std::string& text) const {
    // The unnamed stream closes at the end of the statement, so the text is on disk before the
    // next call looks at it.
    std::ofstream(file, std::ios::binary) << text;
  }
  std::string contents(const std::string& file) const {
    std::ifstream in(file, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
  }
  // The folder's entries by name, sorted.
  std::vector<std::string> entries() const {
    std::vector<std::string> names;
    for (const auto& entry : fs::directory_iterator(folder))
      names.push_back(entry.path().filename().string());
    // directory_iterator promises no order, so only sorted names can be compared with a fixed
    // list.
    std::sort(names.begin(), names.end());
    return names;
  }

  std::string folder;
  const std::vector<unsigned char> bytes = {'n', 'e', 'w', 0, 1, 2};
};

// The length is given because the text holds a zero byte: without it the string would end after
// "new", 3 characters instead of 6.
const std::string kNewText("new\0\1\2", 6);

TEST_F(OutputFileTest, ReplaceWritesANewFileAndLeavesNothingElse) {
  std::string error;
  ASSERT_TRUE(replaceFile(path("shot.png"), bytes, error)) << error;
  EXPECT_EQ(contents(path("shot.png")), kNewText);
  EXPECT_EQ(entries(), std::vector<std::string>{"shot.png"});
  struct stat info;
  ASSERT_EQ(stat(path("shot.png").c_str(), &info), 0);
  // umask can only be read by setting it, so it is put back at once. With a mask of 022 the
  // expected mode is 0666 & ~022 = 0644.
  const mode_t mask = umask(0);
  umask(mask);
  EXPECT_EQ(info.st_mode & 0777, 0666 & ~mask) << "a new file gets the usual permissions";
}

TEST_F(OutputFileTest, ReplaceKeepsTheOldFilesPermissions) {
  put(path("s.wav"), "old");
  // 0640 differs from the 0644 a new file gets under the common mask 022, so a mode that was not
  // carried over shows up.
  chmod(path("s.wav").c_str(), 0640);
  std::string error;
  ASSERT_TRUE(replaceFile(path("s.wav"), bytes, error)) << error;
  struct stat info;
  ASSERT_EQ(stat(path("s.wav").c_str(), &info), 0);
  EXPECT_EQ(info.st_mode & 0777, 0640u);
  EXPECT_EQ(contents(path("s.wav")), kNewText);
}

TEST_F(OutputFileTest, ReplaceThroughALinkReplacesTheLinkedFile) {
  fs::create_directory(path("real"));
  put(path("real/shot.png"), "old");
  // A relative target is resolved from the link's own folder, not from the working directory.
  fs::create_symlink("real/shot.png", path("link.png"));
  std::string error;
  ASSERT_TRUE(replaceFile(path("link.png"), bytes, error)) << error;
  // Renaming a file onto the link's own path would have turned it into a regular file.
  EXPECT_TRUE(fs::is_symlink(path("link.png")));
  EXPECT_EQ(contents(path("real/shot.png")), kNewText);
  EXPECT_EQ(std::distance(fs::directory_iterator(path("real")), fs::directory_iterator()), 1)
      << "the temporary file goes beside the linked file and away again";
}

TEST_F(OutputFileTest, WhatIsNotARegularFileIsRefusedAndKept) {
  fs::create_directory(path("folder"));
  ASSERT_EQ(mkfifo(path("fifo").c_str(), 0600), 0);
  fs::create_symlink("nowhere", path("dangling"));
  fs::create_symlink("folder", path("folder-link"));
  const struct {
    const char* name;
    fs::file_type type;  // as lstat sees it
  } cases[] = {{"folder", fs::file_type::directory},
               {"fifo", fs::file_type::fifo},
               {"dangling", fs::file_type::symlink},
               {"folder-link", fs::file_type::symlink}};
  for (const auto& c : cases) {
    std::string error;
    EXPECT_FALSE(checkOutputTarget(path(c.name), error)) << c.name;
    EXPECT_FALSE(replaceFile(path(c.name), bytes, error)) << c.name;
    EXPECT_NE(error.find(c.name), std::string::npos) << "the reason names the path: " << error;
    // symlink_status does not follow links: folder-link must still be a link here, where status
    // would report a directory.
    EXPECT_EQ(fs::symlink_status(path(c.name)).type(), c.type) << c.name;
  }
  EXPECT_EQ(entries(), (std::vector<std::string>{"dangling", "fifo", "folder", "folder-link"}));
  std::string error;
  EXPECT_FALSE(replaceFile("/dev/null", bytes, error));
  EXPECT_EQ(fs::status("/dev/null").type(), fs::file_type::character);
}

TEST_F(OutputFileTest, AMissingFolderFailsWithTheSystemsReason) {
  std::string error;
  EXPECT_TRUE(checkOutputTarget(path("no-such/x.png"), error)) << "decided when writing";
  EXPECT_FALSE(replaceFile(path("no-such/x.png"), bytes, error));
  EXPECT_NE(error.find("No such file or directory"), std::string::npos) << error;
}

TEST_F(OutputFileTest, ADiscardedFileLeavesTheOldOneAsItWas) {
  put(path("show.mkv"), "old video");
  OutputFile file;
  std::string error;
  ASSERT_TRUE(beginOutputFile(path("show.mkv"), file, error)) << error;
  EXPECT_EQ(fs::path(file.temporary).extension(), ".mkv") << "ffmpeg sees the extension";
  // Staying in the same folder keeps both names on one file system, which a rename requires.
  EXPECT_EQ(fs::path(file.temporary).parent_path(), fs::path(folder));
  ASSERT_TRUE(writeOutputBytes(file, bytes.data(), bytes.size(), error)) << error;
  discardOutputFile(file);
  EXPECT_EQ(contents(path("show.mkv")), "old video");
  EXPECT_EQ(entries(), std::vector<std::string>{"show.mkv"});
}

TEST_F(OutputFileTest, ADroppedFileLeavesTheOldOneAsItWas) {
  put(path("show.mkv"), "old video");
  std::string error;
  {
    // The block ends the file's life with neither a commit nor a discard, so its destructor has to
    // clean up before the checks below.
    OutputFile file;
    ASSERT_TRUE(beginOutputFile(path("show.mkv"), file, error)) << error;
    ASSERT_TRUE(writeOutputBytes(file, bytes.data(), bytes.size(), error)) << error;
  }
  EXPECT_EQ(contents(path("show.mkv")), "old video");
  EXPECT_EQ(entries(), std::vector<std::string>{"show.mkv"});
}

TEST_F(OutputFileTest, ANewFileNeverReplacesOne) {
  put(path("frame000000.png"), "old");
  std::string error;
  EXPECT_FALSE(createNewFile(path("frame000000.png"), bytes, error));
  EXPECT_EQ(contents(path("frame000000.png")), "old");
  ASSERT_TRUE(createNewFile(path("frame000001.png"), bytes, error)) << error;
  EXPECT_EQ(contents(path("frame000001.png")), kNewText);
}

TEST_F(OutputFileTest, TemporaryFilesGoToTmpdir) {
  const char* previous = std::getenv("TMPDIR");
  // Copied because the setenv below may invalidate the pointer getenv returned.
  const std::string saved = previous != nullptr ? previous : "";
  setenv("TMPDIR", folder.c_str(), 1);
  std::string made, error;
  {
    TemporaryFile file;
    const bool written = createTemporaryFile(".wav", bytes, file, error);
    // Restored before the assertion, which leaves the test on failure and would otherwise leave
    // TMPDIR pointing at a deleted folder.
    if (previous != nullptr) setenv("TMPDIR", saved.c_str(), 1);
    else unsetenv("TMPDIR");
    ASSERT_TRUE(written) << error;
    // The path is copied out because file no longer exists when its removal is checked.
    made = file.path;
    EXPECT_EQ(fs::path(made).parent_path(), fs::path(folder));
    EXPECT_EQ(fs::path(made).extension(), ".wav");
    EXPECT_EQ(contents(made), kNewText);
  }
  EXPECT_FALSE(fs::exists(made)) << "a dropped temporary file removes itself";
}

}  // namespace
