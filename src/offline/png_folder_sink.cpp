/*
 * Records a show as one PNG per frame and a WAV beside them. begin vets the folder, creates it and
 * writes the soundtrack; each write then encodes one frame and adds it as a new file. What the run
 * creates is noted in two lists, and abandon works from those to undo it.
 */
#include "offline/png_folder_sink.h"

#include <cstdio>
#include <vector>

#include "offline/modes.h"
#include "offline/output_file.h"
#include "offline/png_file.h"
#include "platform/display.h"
#include "platform/files.h"

namespace {

struct PngFolderSink : FrameSink {
  std::string folder;                    // ending in '/'
  std::vector<std::string> madeFolders;  // folders this run created, outermost first
  std::vector<std::string> madeFiles;    // files this run wrote into the folder

  // Makes the folder and any missing folder above it, noting each one made.
  bool makeFolders(std::string& error) {
    std::string reason;
    // The search starts at 1 to step over the root slash: "/a/b/" tries "/a/", then "/a/b/". Text
    // after the last slash would not be made, hence the rule that folder ends in one.
    for (size_t end = folder.find('/', 1); end != std::string::npos;
         end = folder.find('/', end + 1)) {
      const std::string path = folder.substr(0, end + 1);
      bool made = false;
      if (!makeFolder(path, made, reason)) {
        error = "cannot create " + path + ": " + reason;
        return false;
      }
      // Noted at once, so a failure further down still leaves this folder for abandon; folders
      // that already existed stay off the list and survive.
      if (made) madeFolders.push_back(path);
    }
    return true;
  }

  bool addFile(const std::string& name, const std::vector<unsigned char>& bytes,
               std::string& error) {
    if (!createNewFile(folder + name, bytes, error)) return false;
    // Listed only after success, so abandon cannot delete a file this run did not create.
    madeFiles.push_back(folder + name);
    return true;
  }

  bool begin(const std::string& path, int fps, std::string& error) override {
    folder = path;
    std::vector<unsigned char> wav;
    // The check must come first, since the soundtrack itself makes the folder non-empty.
    return checkFrameFolder(folder, error) && makeFolders(error) &&
           renderShowSoundtrack(fps, wav, error) && addFile("soundtrack.wav", wav, error);
  }

  bool write(const Frame& frame, std::string& error) override {
    char name[32];
    // Frame 42 becomes frame000042.png. Numbers above 999999 just grow longer; even 20 digits need
    // 30 bytes with the terminator.
    std::snprintf(name, sizeof name, "frame%06llu.png",
                  static_cast<unsigned long long>(frame.number));
    std::vector<unsigned char> png;
    if (!encodePng(kShowWidth, kShowHeight, frame.pixels.data(), png)) {
      error = "cannot encode frame " + std::to_string(frame.number);
      return false;
    }
    return addFile(name, png, error);
  }

  bool finish(std::string&) override { return true; }

  void abandon() override {
    for (const std::string& file : madeFiles) removeFile(file);
    madeFiles.clear();
    // Files are gone by now and the deepest folder goes first, because a folder has to be empty to
    // be removed.
    for (auto made = madeFolders.rbegin(); made != madeFolders.rend(); ++made)
      removeFolder(*made);
    madeFolders.clear();
  }
};

}  // namespace

bool checkFrameFolder(const std::string& path, std::string& error) {
  PathType type = PathType::Missing;
  int permissions = 0;
  bool empty = true;
  std::string reason;
  if (!pathType(path, true, type, permissions, reason) ||
      (type == PathType::Folder && !folderIsEmpty(path, empty, reason))) {
    error = "cannot record into " + path + ": " + reason;
    return false;
  }
  if (type == PathType::Missing) return true;
  if (type != PathType::Folder) {
    error = "cannot record into " + path + ": not a folder";
    return false;
  }
  if (!empty)
    error = "cannot record into " + path + ": the folder is not empty; give a new or empty folder";
  return empty;
}

std::unique_ptr<FrameSink> makePngFolderSink() { return std::make_unique<PngFolderSink>(); }
