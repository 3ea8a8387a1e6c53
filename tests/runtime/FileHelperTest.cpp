/*
 * Exercises the directory helpers and the file digest against real files on disk. Each test gets
 * its own empty folder, fills it through Write, and hands the helpers full paths built by P. Most
 * outcomes are judged by looking at the disk again afterwards. A missing folder is an error when
 * listing, while cleaning it, renaming in it or copying from it to an unrelated place is expected
 * to do nothing.
 */
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "runtime/core/Exception.h"
#include "runtime/util/FileHelper.h"
#include "runtime/util/MD5Helper.h"

namespace fs = std::filesystem;

namespace forge {
namespace {

class FileHelperTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The process id keeps parallel runs apart and the test name keeps the tests of one run
        // apart: process 4242 uses forge-files-4242-FileMD5 for the last test.
        root = fs::temp_directory_path() / ("forge-files-" + std::to_string(::getpid()) + "-" +
                                            ::testing::UnitTest::GetInstance()->current_test_info()->name());
        // A reused process id can meet a folder left by a run that died before TearDown.
        fs::remove_all(root);
        fs::create_directories(root);
    }
    void TearDown() override { fs::remove_all(root); }

    std::string Write(const std::string& relative, const std::string& content = "x") {
        fs::path p = root / relative;
        fs::create_directories(p.parent_path());
        // The temporary stream closes at the end of this statement, so the content is written out
        // before a caller reads the returned path. Binary mode keeps line endings as given.
        std::ofstream(p, std::ios::binary) << content;
        return p.string();
    }
    std::string P(const std::string& relative) const { return (root / relative).string(); }

    fs::path root;
};

TEST_F(FileHelperTest, ListsCleansAndCopiesTrees) {
    Write("a/b/one.txt", "1");
    Write("a/b/sub/two.txt", "2");
    Write("a/b/sub/deeper/three.txt", "3");
    std::vector<std::string> files = FileHelper::GetAllFiles(P("a/b"));
    ASSERT_EQ(files.size(), 3u);
    EXPECT_EQ(files[0], P("a/b/one.txt")) << "a directory's own files come first";
    EXPECT_EQ(files[2], P("a/b/sub/deeper/three.txt"));
    EXPECT_THROW(FileHelper::GetAllFiles(P("missing")), fs::filesystem_error);

    Write("a/c/old.txt", "old");
    Write("a/c/one.txt", "stale");
    FileHelper::CopyDirectory(P("a/b"), P("a/c"));
    std::ifstream copied(P("a/c/sub/deeper/three.txt"));
    EXPECT_EQ(std::string(std::istreambuf_iterator<char>(copied), {}), "3");
    std::ifstream overwritten(P("a/c/one.txt"));
    EXPECT_EQ(std::string(std::istreambuf_iterator<char>(overwritten), {}), "1");
    // The target must not appear either, so a missing source may not leave an empty folder behind.
    FileHelper::CopyDirectory(P("nothing-here"), P("a/d"));
    EXPECT_FALSE(fs::exists(P("a/d")));

    FileHelper::CleanDirectory(P("a/c"));
    EXPECT_TRUE(fs::exists(P("a/c")));
    EXPECT_TRUE(fs::is_empty(P("a/c")));
    FileHelper::CleanDirectory(P("missing"));
}

TEST_F(FileHelperTest, CopyIntoItselfIsRefusedByWholePathComponents) {
    Write("a/b/f.txt");
    // In turn: a real child, the source itself, the source with a trailing separator, and a path
    // that lies inside only once its dot-dot is resolved. ADD_FAILURE does not return, so one
    // accepted path does not hide the others.
    for (const char* inside : {"a/b/c", "a/b", "a/b/", "a/x/../b/c"}) {
        try {
            FileHelper::CopyDirectory(P("a/b"), P(inside));
            ADD_FAILURE() << inside << " was copied";
        } catch (const Exception& e) {
            EXPECT_STREQ(e.what(), "父目录不能拷贝到子目录！");
        }
    }
    // A source that does not exist is still checked first.
    EXPECT_THROW(FileHelper::CopyDirectory(P("z"), P("z/in")), Exception);
    // Siblings that merely share a prefix, or differ in case, are separate folders here.
    FileHelper::CopyDirectory(P("a/b"), P("a/b2"));
    // This holds only on a case-sensitive file system; elsewhere A/B would name the source itself.
    FileHelper::CopyDirectory(P("a/b"), P("A/B"));
    EXPECT_TRUE(fs::exists(P("a/b2/f.txt")));
    EXPECT_TRUE(fs::exists(P("A/B/f.txt")));
}

TEST_F(FileHelperTest, ReplaceExtensionChangesOnlyTheFileName) {
    Write("t/notes.txt");
    Write("t/x.txt.old.txt");
    Write("t/keep.md");
    Write("t/my.txtfiles/a.txt");
    FileHelper::ReplaceExtensionName(P("t"), ".txt", ".bak");
    EXPECT_TRUE(fs::exists(P("t/notes.bak")));
    // Everything from the first .txt on is replaced, so x.txt.old.txt becomes x.bak and not
    // x.txt.old.bak.
    EXPECT_TRUE(fs::exists(P("t/x.bak")));
    EXPECT_TRUE(fs::exists(P("t/keep.md")));
    EXPECT_TRUE(fs::exists(P("t/my.txtfiles/a.bak"))) << "the folder name keeps its .txt";
    EXPECT_FALSE(fs::exists(P("t/my.bak")));

    Write("u/a.txt", "new");
    Write("u/a.bak", "existing");
    // A plain POSIX rename would silently replace a.bak, so the helper has to refuse an occupied
    // name itself.
    EXPECT_THROW(FileHelper::ReplaceExtensionName(P("u"), ".txt", ".bak"), fs::filesystem_error);
    std::ifstream kept(P("u/a.bak"));
    EXPECT_EQ(std::string(std::istreambuf_iterator<char>(kept), {}), "existing");
    FileHelper::ReplaceExtensionName(P("missing"), ".txt", ".bak");
}

TEST_F(FileHelperTest, FileMD5) {
    EXPECT_EQ(MD5Helper::FileMD5(Write("empty", "")), "d41d8cd98f00b204e9800998ecf8427e");
    EXPECT_EQ(MD5Helper::FileMD5(Write("abc", "abc")), "900150983cd24fb0d6963f7d28e17f72");
    // Longer than one read buffer.
    EXPECT_EQ(MD5Helper::FileMD5(Write("big", std::string(100000, 'a'))), "1af6d6f2f682f76f80e606aeaaee1680");
    EXPECT_THROW(MD5Helper::FileMD5(P("missing")), IOException);
    // A directory exists but has no content to hash; it must fail like a missing file instead of
    // yielding the digest of empty input.
    EXPECT_THROW(MD5Helper::FileMD5(root.string()), IOException);
}

}  // namespace
}  // namespace forge
