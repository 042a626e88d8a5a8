// Files and folders for the tests: whole files read and written, temporary folders, a folder
// to play in with the media linked in, and where sdl12-compat's library is.
#ifndef GALLERY_TESTS_FILES_H
#define GALLERY_TESTS_FILES_H

#include <string>

// Every byte of a file, or "<none>" when path is not a regular file that can be read.
std::string ReadWholeFile(const std::string& path);
// Writes bytes to path, replacing what was there; false when that fails.
bool WriteWholeFile(const std::string& path, const std::string& bytes);

// A fresh empty folder under $TMPDIR (or /tmp), its name starting with prefix; the caller may chdir into it.
std::string MakeTempDir(const std::string& prefix = "gallery-test");
// Removes a folder and all it holds; a symbolic link is removed, never what it points at.
void RemoveFolder(const std::string& folder);
// A fresh folder under /tmp holding only a link "media" to the repo's media folder.
std::string MakePlayFolder();

// The folder that holds sdl12-compat's libSDL-1.2.so.0, as ./play finds it; "" when it is
// not installed.
std::string CompatLibraryFolder();

#endif
