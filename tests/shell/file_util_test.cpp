/*
 * Exercises whole-file reading, writing and deletion against real files, each test in its own
 * temporary folder. Writing has to replace a file completely or leave the previous content as it
 * was, which is tried by making writes fail through a size limit and a locked folder. The read
 * tests separate an empty file from a missing one, and the last test decodes text by its byte
 * order mark.
 */
#include <gtest/gtest.h>

#include <sys/resource.h>
#include <unistd.h>

#include <csignal>
#include <filesystem>
#include <fstream>
#include <string>
#include <system_error>

#include "shell/file_util.h"

namespace fs = std::filesystem;

namespace {

struct TempDir {
    std::string path;
    TempDir() {
        // mkdtemp writes the generated name over the X characters, so it needs this modifiable
        // string.
        std::string tmpl = (fs::temp_directory_path() / "blockrun-file-XXXXXX").string();
        path = ::mkdtemp(tmpl.data());
    }
    ~TempDir() {
        std::error_code ec;
        // A test may leave the folder without write permission, and its entries could then not be
        // removed. The error_code overloads keep the destructor from throwing.
        fs::permissions(path, fs::perms::owner_all, fs::perm_options::add, ec);
        fs::remove_all(path, ec);
    }
    std::string operator/(const std::string& name) const { return path + "/" + name; }
};

std::vector<uint8_t> Bytes(const std::string& s) { return {s.begin(), s.end()}; }

// Goes around FileUtil so that the test controls the exact bytes. The temporary stream closes at
// the end of the statement, before anything reads the file.
void WriteRaw(const std::string& path, const std::string& text) { std::ofstream(path, std::ios::binary) << text; }

}  // namespace

TEST(FileUtil, WriteReadAndOverwriteWithShorterContent) {
    TempDir dir;
    const std::string file = dir / "localdb.sav";
    EXPECT_FALSE(FileUtil::IxExistFile(file));
    FileUtil::Write(file, Bytes("a rather long first save file"));
    EXPECT_TRUE(FileUtil::IxExistFile(file));
    // The shorter text would leave a tail of the old one if the file were not replaced as a whole.
    FileUtil::Write(file, Bytes("short"));
    auto read = FileUtil::Read(file);
    ASSERT_TRUE(read);
    EXPECT_EQ(*read, Bytes("short"));

    std::vector<uint8_t> binary(70000);
    // 7 is odd, so i * 7 modulo 256 runs through all 256 byte values, among them NUL and line
    // breaks.
    for (std::size_t i = 0; i < binary.size(); ++i) binary[i] = static_cast<uint8_t>(i * 7);
    FileUtil::Write(file, binary);
    EXPECT_EQ(FileUtil::Read(file), binary);
}

TEST(FileUtil, EmptyFileReadsAsNothingAndMissingFileThrows) {
    TempDir dir;
    FileUtil::Write(dir / "empty", {});
    EXPECT_TRUE(FileUtil::IxExistFile(dir / "empty"));
    // An empty file gives no value, while a missing one throws, so callers can tell the two apart.
    EXPECT_FALSE(FileUtil::Read(dir / "empty").has_value());
    EXPECT_THROW(FileUtil::Read(dir / "missing"), std::system_error);
    EXPECT_THROW(FileUtil::ReadText(dir / "missing"), std::system_error);
    EXPECT_FALSE(FileUtil::IxExistFile(dir.path)) << "a folder is not a file";
}

TEST(FileUtil, DeleteFile) {
    TempDir dir;
    EXPECT_FALSE(FileUtil::DeleteFile(dir / "missing"));
    FileUtil::Write(dir / "capture.png", Bytes("png"));
    EXPECT_TRUE(FileUtil::DeleteFile(dir / "capture.png"));
    EXPECT_FALSE(FileUtil::IxExistFile(dir / "capture.png"));
    EXPECT_FALSE(FileUtil::DeleteFile(dir.path)) << "folders are not deleted";
    EXPECT_TRUE(fs::is_directory(dir.path));
}

TEST(FileUtil, FailedWriteThrowsAndKeepsTheOldSave) {
    TempDir dir;
    const std::string file = dir / "localdb.sav";
    FileUtil::Write(file, Bytes("the old save"));

    // No room for the new content.
    {
        // Exceeding the file size limit raises SIGXFSZ, which ends the process by default. When it
        // is ignored, the write fails with an error code instead.
        auto oldHandler = std::signal(SIGXFSZ, SIG_IGN);
        rlimit old{};
        getrlimit(RLIMIT_FSIZE, &old);
        rlimit lim = old;
        // Lowers only the soft limit, which an ordinary process may raise again up to the
        // unchanged hard limit.
        lim.rlim_cur = 100;
        setrlimit(RLIMIT_FSIZE, &lim);
        EXPECT_THROW(FileUtil::Write(file, std::vector<uint8_t>(10000, 'n')), std::system_error);
        // Limit and handler apply to the whole process, so both are restored before anything else
        // writes.
        setrlimit(RLIMIT_FSIZE, &old);
        std::signal(SIGXFSZ, oldHandler);
    }
    EXPECT_EQ(FileUtil::Read(file), Bytes("the old save"));

    // A folder that cannot be written (only binds users other than the super-user).
    if (::geteuid() != 0) {
        // Only the folder is locked; the save file itself stays writable. The write fails all the
        // same because it needs to create an entry in the folder.
        fs::permissions(dir.path, fs::perms::owner_write | fs::perms::group_write | fs::perms::others_write,
                        fs::perm_options::remove);
        EXPECT_THROW(FileUtil::Write(file, Bytes("new")), std::system_error);
        fs::permissions(dir.path, fs::perms::owner_write, fs::perm_options::add);
        EXPECT_EQ(FileUtil::Read(file), Bytes("the old save"));
    }

    EXPECT_THROW(FileUtil::Write(dir / "no/such/folder/file", Bytes("x")), std::system_error);
    // After the failed writes, the save is the only entry allowed in the folder.
    EXPECT_EQ(std::distance(fs::directory_iterator(dir.path), {}), 1) << "no temporary file is left behind";
}

TEST(FileUtil, TextWithByteOrderMarks) {
    TempDir dir;
    FileUtil::WriteText(dir / "plain.txt", "caf\xC3\xA9");
    EXPECT_EQ(FileUtil::ReadText(dir / "plain.txt"), "caf\xC3\xA9");
    WriteRaw(dir / "bom8.txt", "\xEF\xBB\xBFhi");
    EXPECT_EQ(FileUtil::ReadText(dir / "bom8.txt"), "hi");
    // "hé" and a character outside the basic plane, as UTF-16 LE and BE.
    WriteRaw(dir / "le.txt", std::string("\xFF\xFEh\0\xE9\0\x3D\xD8\x00\xDE", 10));
    EXPECT_EQ(FileUtil::ReadText(dir / "le.txt"), "h\xC3\xA9\xF0\x9F\x98\x80");
    WriteRaw(dir / "be.txt", std::string("\xFE\xFF\0h\0\xE9\xD8\x3D\xDE\x00", 10));
    EXPECT_EQ(FileUtil::ReadText(dir / "be.txt"), "h\xC3\xA9\xF0\x9F\x98\x80");
    FileUtil::WriteText(dir / "empty.txt", "");
    // Unlike Read, ReadText gives an empty string for an empty file.
    EXPECT_EQ(FileUtil::ReadText(dir / "empty.txt"), "");
}
