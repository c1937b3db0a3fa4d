/*
 * Runs DiskFile against real files and checks that a write either replaces the content completely
 * or leaves the old file as it was. Each test works in a temporary folder of its own, and counting
 * that folder's entries reveals leftover temporary files. Failures are provoked through the system
 * itself: a file size limit, folder permissions, a folder in the way, a named pipe and a device.
 * Because the size limit and the signal handling belong to the whole process, they are changed
 * only within a scope that restores them.
 */
#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <csignal>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <future>
#include <string>
#include <vector>

#include "engine/storage/disk_file.h"

namespace fs = std::filesystem;
using engine::DiskFile;
using engine::FileError;

namespace {

struct TempDir {
    std::string path;
    // mkdtemp writes the final name over the X characters, so it needs a writable string of its
    // own.
    TempDir() {
        std::string tmpl = (fs::temp_directory_path() / "blockrun-disk-XXXXXX").string();
        path = ::mkdtemp(tmpl.data());
    }
    // Entries of a read-only folder cannot be deleted, so the owner's rights are added back first.
    // The error_code overloads keep a failed cleanup from throwing out of the destructor.
    ~TempDir() {
        std::error_code ec;
        fs::permissions(path, fs::perms::owner_all, fs::perm_options::add, ec);
        fs::remove_all(path, ec);
    }
    std::string operator/(const std::string& name) const { return path + "/" + name; }
    std::size_t Count() const { return static_cast<std::size_t>(std::distance(fs::directory_iterator(path), {})); }
};

std::vector<uint8_t> Bytes(const std::string& s) { return {s.begin(), s.end()}; }

// Reads without DiskFile, so a fault in its writing cannot be hidden by a matching one in its
// reading. A missing file reads as an empty string.
std::string Slurp(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), {}};
}

// Limits the size of files this process may write, for the scope of the object.
struct FileSizeLimit {
    rlimit old{};
    void (*oldHandler)(int);
    explicit FileSizeLimit(rlim_t bytes) {
        // By default a write past the limit raises SIGXFSZ, which ends the process. With the
        // signal ignored the write fails with an error instead, which is what the test needs.
        oldHandler = std::signal(SIGXFSZ, SIG_IGN);
        getrlimit(RLIMIT_FSIZE, &old);
        rlimit lim = old;
        // Only the soft limit is lowered; with the hard limit untouched, the old value can be set
        // again without special rights.
        lim.rlim_cur = bytes;
        setrlimit(RLIMIT_FSIZE, &lim);
    }
    ~FileSizeLimit() {
        // The limit is lifted before the handler returns, so no write can meet the signal in
        // between.
        setrlimit(RLIMIT_FSIZE, &old);
        std::signal(SIGXFSZ, oldHandler);
    }
};

}  // namespace

TEST(DiskFile, ReplacesContentExactlyAndKeepsPermissions) {
    TempDir dir;
    const std::string file = dir / "save.bin";
    DiskFile::WriteAtomic(file, Bytes("a long first content"));
    EXPECT_EQ(Slurp(file), "a long first content");
    ::chmod(file.c_str(), 0640);

    // The second content is shorter than the first, so a leftover tail would show.
    DiskFile::WriteAtomic(file, Bytes("short"));
    EXPECT_EQ(Slurp(file), "short");
    struct stat st {};
    ASSERT_EQ(::stat(file.c_str(), &st), 0);
    EXPECT_EQ(st.st_mode & 0777, 0640u);
    EXPECT_EQ(dir.Count(), 1u) << "no temporary file is left behind";

    DiskFile::WriteAtomic(file, {});
    EXPECT_EQ(Slurp(file), "");
    EXPECT_TRUE(DiskFile::ReadAll(file).empty());
}

TEST(DiskFile, FailedWriteLeavesOldFileIntactAndNoTemporary) {
    TempDir dir;
    const std::string file = dir / "save.bin";
    DiskFile::WriteAtomic(file, Bytes("old content"));

    // The new content cannot be written in full (the disk is "full").
    {
        FileSizeLimit limit(64);
        std::vector<uint8_t> big(4096, 'x');
        // 4096 bytes against a limit of 64: the write stops part of the way, after the old content
        // was saved in full.
        EXPECT_THROW(DiskFile::WriteAtomic(file, big), FileError);
    }
    EXPECT_EQ(Slurp(file), "old content");
    EXPECT_EQ(dir.Count(), 1u);
}

TEST(DiskFile, FailuresAreReported) {
    TempDir dir;
    // A folder in the way, a missing parent folder.
    fs::create_directory(dir / "folder");
    EXPECT_THROW(DiskFile::WriteAtomic(dir / "folder", Bytes("x")), FileError);
    EXPECT_TRUE(fs::is_directory(dir / "folder"));
    EXPECT_THROW(DiskFile::WriteAtomic(dir / "missing/file", Bytes("x")), FileError);
    EXPECT_THROW(DiskFile::ReadAll(dir / "missing"), FileError);
    EXPECT_THROW(DiskFile::ReadAll(dir / "folder"), FileError);
    EXPECT_EQ(dir.Count(), 1u);
}

TEST(DiskFile, UnwritableFolderKeepsOldFile) {
    if (::geteuid() == 0) GTEST_SKIP() << "folder permissions do not bind the super-user";
    TempDir dir;
    const std::string file = dir / "save.bin";
    DiskFile::WriteAtomic(file, Bytes("old content"));
    ::chmod(dir.path.c_str(), 0555);
    // Without write permission on the folder no temporary file can be created in it, so the write
    // fails before the old file is touched.
    EXPECT_THROW(DiskFile::WriteAtomic(file, Bytes("new")), FileError);
    ::chmod(dir.path.c_str(), 0755);
    EXPECT_EQ(Slurp(file), "old content");
}

TEST(DiskFile, ExistsAndRemove) {
    TempDir dir;
    const std::string file = dir / "f";
    EXPECT_FALSE(DiskFile::Exists(file));
    EXPECT_FALSE(DiskFile::Exists(dir.path)) << "a folder is not a file";
    EXPECT_FALSE(DiskFile::Remove(file));
    DiskFile::WriteAtomic(file, Bytes("x"));
    EXPECT_TRUE(DiskFile::Exists(file));
    EXPECT_TRUE(DiskFile::Remove(file));
    EXPECT_FALSE(DiskFile::Exists(file));
}

TEST(DiskFile, ReadingRefusesAnythingButARegularFileOfSaneSize) {
    TempDir dir;
    // A named pipe with no writer: the read must neither block nor succeed.
    const std::string pipe = dir / "pipe";
    ASSERT_EQ(::mkfifo(pipe.c_str(), 0600), 0);
    // Opening a pipe for reading can block until a writer appears, so the read runs on a second
    // thread and the test can give up after five seconds.
    auto pending = std::async(std::launch::async, [&] {
        try {
            DiskFile::ReadAll(pipe);
            return std::string("read");
        } catch (const FileError& e) {
            return std::string(e.what());
        }
    });
    if (pending.wait_for(std::chrono::seconds(5)) != std::future_status::ready) {
        // Unblock the read so the test can end, then report the hang.
        int w = ::open(pipe.c_str(), O_WRONLY | O_NONBLOCK);
        if (w >= 0) ::close(w);  // the read then sees the end of the pipe
        // The future comes from std::async, so its destructor would wait for the thread anyway.
        pending.wait();
        FAIL() << "reading a named pipe blocked";
    }
    const std::string pipeError = pending.get();
    EXPECT_NE(pipeError.find("not a regular file"), std::string::npos) << pipeError;
    EXPECT_NE(pipeError.find(pipe), std::string::npos) << pipeError;

    // A device (one that reads as empty, so a wrong answer stays cheap), directly
    // and through a link.
    EXPECT_THROW(DiskFile::ReadAll("/dev/null"), FileError);
    fs::create_symlink("/dev/null", dir / "device-link");
    EXPECT_THROW(DiskFile::ReadAll(dir / "device-link"), FileError);

    // A regular file longer than the caller's limit; exactly the limit is fine.
    std::ofstream(dir / "long", std::ios::binary) << std::string(100, 'x');
    try {
        DiskFile::ReadAll(dir / "long", 99);
        ADD_FAILURE() << "a file past the limit was read";
    } catch (const FileError& e) {
        // The size error carries EFBIG, so callers can tell it from other failures without parsing
        // the text.
        EXPECT_EQ(e.code().value(), EFBIG);
        EXPECT_NE(std::string(e.what()).find(dir / "long"), std::string::npos) << e.what();
    }
    EXPECT_EQ(DiskFile::ReadAll(dir / "long", 100).size(), 100u);
}

TEST(DiskFile, StaleTemporariesOfOneFileAreRemoved) {
    TempDir dir;
    const std::string file = dir / "save.bin";
    DiskFile::WriteAtomic(file, Bytes("kept"));
    // What a kill between creating and renaming the temporary file leaves.
    for (const char* name : {"save.bin.tmp-a1B2c3", "save.bin.tmp-zzzzzz"}) std::ofstream(dir / name) << "half";
    // Not ours, or not what WriteAtomic makes: left alone.
    const std::vector<std::string> others = {"save.bin.tmp-abc", "other.bin.tmp-a1B2c3", "save.bin.tmp-a1B2c3d",
                                             "xsave.bin.tmp-a1B2c3"};
    for (const auto& name : others) std::ofstream(dir / name) << "other";
    fs::create_directory(dir / "save.bin.tmp-folder");

    // A stale name is the file's name, ".tmp-" and exactly six characters: "abc" is too short and
    // "a1B2c3d" too long. "folder" does have six, so only being a directory spares that entry.
    auto removed = DiskFile::RemoveStaleTemporaries(file);
    // Directory entries come in no fixed order, so the list is sorted before comparing.
    std::sort(removed.begin(), removed.end());
    EXPECT_EQ(removed, (std::vector<std::string>{dir / "save.bin.tmp-a1B2c3", dir / "save.bin.tmp-zzzzzz"}));
    EXPECT_EQ(Slurp(file), "kept");
    for (const auto& name : others) EXPECT_TRUE(fs::exists(dir / name)) << name;
    EXPECT_TRUE(fs::is_directory(dir / "save.bin.tmp-folder"));
    EXPECT_TRUE(DiskFile::RemoveStaleTemporaries(file).empty());
    // A missing folder counts as nothing to remove and is not an error.
    EXPECT_TRUE(DiskFile::RemoveStaleTemporaries(dir / "missing-folder/save.bin").empty());
}
