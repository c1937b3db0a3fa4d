#include <gtest/gtest.h>

#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>

#include <csignal>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "engine/storage/disk_file.h"

namespace fs = std::filesystem;
using engine::DiskFile;
using engine::FileError;

namespace {

struct TempDir {
    std::string path;
    TempDir() {
        std::string tmpl = (fs::temp_directory_path() / "blockrun-disk-XXXXXX").string();
        path = ::mkdtemp(tmpl.data());
    }
    ~TempDir() {
        std::error_code ec;
        fs::permissions(path, fs::perms::owner_all, fs::perm_options::add, ec);
        fs::remove_all(path, ec);
    }
    std::string operator/(const std::string& name) const { return path + "/" + name; }
    std::size_t Count() const { return static_cast<std::size_t>(std::distance(fs::directory_iterator(path), {})); }
};

std::vector<uint8_t> Bytes(const std::string& s) { return {s.begin(), s.end()}; }

std::string Slurp(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), {}};
}

// Limits the size of files this process may write, for the scope of the object.
struct FileSizeLimit {
    rlimit old{};
    void (*oldHandler)(int);
    explicit FileSizeLimit(rlim_t bytes) {
        oldHandler = std::signal(SIGXFSZ, SIG_IGN);
        getrlimit(RLIMIT_FSIZE, &old);
        rlimit lim = old;
        lim.rlim_cur = bytes;
        setrlimit(RLIMIT_FSIZE, &lim);
    }
    ~FileSizeLimit() {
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
