/*
 * Records a show into a folder as one PNG per frame with the soundtrack beside them. begin checks
 * the folder, makes what is missing of its path and writes the soundtrack; write then encodes and
 * adds one picture per call. The folders and files made are kept in two lists, which decide how
 * the recording ends: finish gives up ownership and leaves everything in place, while abandon
 * removes it all. The free functions check a folder before use and estimate and word the size of a
 * recording.
 */
#include "offline/png_folder_sink.h"

#include <cstdio>
#include <vector>

#include "offline/modes.h"
#include "offline/output_file.h"
#include "offline/png_file.h"
#include "platform/console.h"
#include "platform/files.h"
#include "platform/stop_signals.h"
#include "sound/sound_format.h"

namespace {

struct PngFolderSink : FrameSink {
  std::string note;    // said as the recording begins
  // File names are appended directly, so without the final '/' they would run into the folder's
  // own name, and makeFolders would skip the last folder.
  std::string folder;  // ending in '/'
  // What this run made; each is owned (stop_signals.h) until the recording is complete.
  std::vector<std::string> madeFolders;  // folders, outermost first, each ending in '/'
  std::vector<std::string> madeFiles;    // files written into the folder, oldest first

  // Makes the folder and any missing folder above it, noting and owning each one made.
  bool makeFolders(std::string& error) {
    std::string reason;
    // The search starts at 1 to pass over the root's slash: "/a/b/" yields "/a/" and then "/a/b/",
    // so a parent exists before its child is made.
    for (size_t end = folder.find('/', 1); end != std::string::npos;
         end = folder.find('/', end + 1)) {
      const std::string path = folder.substr(0, end + 1);
      bool made = false;
      // Cleanup is held so that a stop cannot fall between making the folder and owning it, which
      // would leave the folder behind.
      holdStopCleanup();
      const bool folderMade = makeFolder(path, made, reason);
      const bool owned = !made || ownRunFile(path);
      releaseStopCleanup();
      // A folder that could not be owned is not in madeFolders, so abandon would miss it; it is
      // removed here instead.
      if (made && !owned) {
        removeFolder(path);
        reason = "out of memory";
      }
      if (!folderMade || !owned) {
        error = "cannot create " + path + ": " + reason;
        return false;
      }
      // Folders that were already there are not noted, so abandon leaves them alone.
      if (made) madeFolders.push_back(path);
    }
    return true;
  }

  // Only a file that was written whole is noted; createNewFile removes a failed one itself.
  bool addFile(const std::string& name, const FillBytes& fill, std::string& error) {
    madeFiles.reserve(madeFiles.size() + 1);  // so that noting the file cannot fail
    if (!createNewFile(folder + name, fill, error)) return false;
    madeFiles.push_back(folder + name);
    return true;
  }

  // The note is said once the folder and its first file exist: a folder that cannot be
  // made or written into gets its one error line alone.
  bool begin(const std::string& path, int fps, std::string& error) override {
    folder = path;
    return checkFrameFolder(folder, error) && makeFolders(error) &&
           addFile(
               "soundtrack.wav",
               [this, fps](const WriteBytes& write, std::string& fillError) {
                 if (!note.empty()) reportNote(note);
                 return renderShowSoundtrack(fps, write, fillError);
               },
               error);
  }

  bool write(const Frame& frame, std::string& error) override {
    char name[32];
    // Six digits is a minimum: frame 1000000 gets seven. Even a 20-digit number needs just 30 of
    // the 32 bytes, the ending zero included.
    std::snprintf(name, sizeof name, "frame%06llu.png",
                  static_cast<unsigned long long>(frame.number));
    std::vector<unsigned char> png;
    if (!encodePng(frame.width, frame.height, frame.pixels.data(), png)) {
      error = "cannot encode frame " + std::to_string(frame.number);
      return false;
    }
    return addFile(
        name,
        [&png](const WriteBytes& write, std::string& fillError) {
          return write(png.data(), png.size(), fillError);
        },
        error);
  }

  // The recording is complete: its files and folders are the user's now.
  bool finish(std::string&) override {
    // Nothing is moved or renamed here, since the files were written under their final names.
    for (auto file = madeFiles.rbegin(); file != madeFiles.rend(); ++file) disownRunFile(*file);
    for (auto made = madeFolders.rbegin(); made != madeFolders.rend(); ++made)
      disownRunFile(*made);
    madeFiles.clear();
    madeFolders.clear();
    return true;
  }

  // Files go before folders and inner folders before outer ones, so that each folder has lost what
  // this run put in it before its own turn. A path is disowned only after its removal, which keeps
  // it covered if a stop comes in between. With the lists cleared, a second call does nothing.
  void abandon() override {
    for (auto file = madeFiles.rbegin(); file != madeFiles.rend(); ++file) {
      removeFile(*file);
      disownRunFile(*file);
    }
    madeFiles.clear();
    for (auto made = madeFolders.rbegin(); made != madeFolders.rend(); ++made) {
      removeFolder(*made);
      disownRunFile(*made);
    }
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

std::unique_ptr<FrameSink> makePngFolderSink(const std::string& note) {
  auto sink = std::make_unique<PngFolderSink>();
  sink->note = note;
  return sink;
}

uint64_t estimateFrameFolderBytes(uint64_t frames, int width, int height, uint32_t soundMs) {
  // Widened to 64 bits before multiplying. At 800 x 600 this is 480000 * 4 / 10 = 192000 bytes a
  // frame.
  const uint64_t frameBytes = uint64_t(width) * uint64_t(height) * 4 / 10;
  // One second is 44100 samples * 2 channels * 2 bytes + 44 bytes of WAV header = 176444.
  const uint64_t soundBytes =
      uint64_t(soundMs) * kSoundRate / 1000 * kSoundChannels * kSoundBytesPerSample + 44;
  return frames * frameBytes + soundBytes;
}

std::string describeBytes(uint64_t bytes) {
  const char* units[] = {"bytes", "kB", "MB", "GB", "TB"};
  int unit = 0;
  double value = double(bytes);
  // 1800000000 is divided three times and gives "1.8 GB"; 950000000 stops after two, at "950 MB".
  // TB is the last unit, so larger values just grow in it.
  while (value >= 1000 && unit < 4) {
    value /= 1000;
    ++unit;
  }
  char text[32];
  if (unit == 0)
    std::snprintf(text, sizeof text, "%llu bytes", static_cast<unsigned long long>(bytes));
  else std::snprintf(text, sizeof text, value < 10 ? "%.1f %s" : "%.0f %s", value, units[unit]);
  return text;
}
