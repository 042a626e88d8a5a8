/*
 * Creates, fills, reads and removes files and folders for tests; failed reads, writes and lookups
 * return a value to check, while a folder that cannot be made aborts the program.
 */
#include "support/files.h"

#include <glob.h>
#include <stdio.h>
#include <stdlib.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <sstream>

std::string ReadWholeFile(const std::string& path)
{
    struct stat status;
    std::ifstream file(path, std::ios::binary);
    if (stat(path.c_str(), &status) != 0 || !S_ISREG(status.st_mode) || !file) return "<none>";
    std::ostringstream bytes;
    bytes << file.rdbuf();
    return bytes.str();
}

bool WriteWholeFile(const std::string& path, const std::string& bytes)
{
    std::ofstream file(path, std::ios::binary | std::ios::trunc);
    file << bytes;
    // Closing flushes the buffer, so a full disk shows up in good() below.
    file.close();
    return file.good();
}

std::string MakeTempDir(const std::string& prefix)
{
    const char* base = getenv("TMPDIR");
    std::string pattern = std::string(base && *base ? base : "/tmp") + "/" + prefix + "-XXXXXX";
    // mkdtemp overwrites the X's in place, so pattern then holds the real folder name.
    if (!mkdtemp(&pattern[0])) {
        perror("mkdtemp");
        abort();
    }
    return pattern;
}

void RemoveFolder(const std::string& folder)
{
    std::error_code ignored;
    std::filesystem::remove_all(folder, ignored);
}

std::string MakePlayFolder()
{
    std::string folder = MakeTempDir();
    std::string media = std::string(SOURCE_DIR) + "/media";
    if (symlink(media.c_str(), (folder + "/media").c_str()) != 0) {
        perror("symlink media");
        abort();
    }
    return folder;
}

std::string CompatLibraryFolder()
{
    glob_t found;
    std::string folder;
    // glob sorts its matches, so the first by name wins.
    if (glob("/usr/lib/*/sdl12-compat/libSDL-1.2.so.0", 0, nullptr, &found) == 0)
        folder = std::filesystem::path(found.gl_pathv[0]).parent_path().string();
    globfree(&found);
    return folder;
}
