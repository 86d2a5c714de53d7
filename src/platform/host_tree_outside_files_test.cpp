// The files outside the board on the host family's own file system (under Wine for Windows):
// replaced whole, refused as the board's files are, named from the root of the host.
#include "platform/host_tree_outside_files.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "support/host_file_system_fixture.h"

namespace tolvarek {
namespace {

// The fixture does not create web_ itself; each test does, through Put or create_directories.
class HostTreeOutsideFilesTest : public HostFileSystemTest {
 protected:
  std::string Web(const std::string& name) const { return Utf8Path(web_ / name); }
  std::vector<std::string> WebNames() const {
    std::vector<std::string> names;
    for (const auto& entry : std::filesystem::directory_iterator(web_))
      names.push_back(Utf8Path(entry.path().filename()));
    // Directory iteration has no specified order, so the names are sorted to compare with the
    // literal lists.
    std::sort(names.begin(), names.end());
    return names;
  }
  // Runs a replacement through to its end. It is destroyed on return, so callers list the folder
  // with nothing under way. The empty string from Finish means there is nothing to report as not
  // kept.
  void Replace(const std::string& name, std::string_view bytes) {
    const std::unique_ptr<OutsideReplacement> replacement = files_.Replace(Web(name));
    EXPECT_EQ(replacement->Write(bytes), bytes.size());
    replacement->Commit();
    EXPECT_EQ(replacement->Finish(), "");
  }

  const std::filesystem::path web_ = scratch_ / "web";
  HostTreeOutsideFiles files_;
};

TEST_F(HostTreeOutsideFilesTest, ReplacedWholeAndNoScratchLeft) {
  Put(web_ / "callers.html", "last night's page");
  Replace("callers.html", "tonight's page");
  // One name in the folder shows both that the old file was replaced and that its scratch file is
  // gone.
  EXPECT_EQ(WebNames(), std::vector<std::string>{"callers.html"});
  Replace("new.html", "a first page");
  EXPECT_EQ(WebNames(), (std::vector<std::string>{"callers.html", "new.html"}));
  std::ifstream page(web_ / "callers.html", std::ios::binary);
  EXPECT_EQ(std::string(std::istreambuf_iterator<char>(page), {}), "tonight's page");
}

TEST_F(HostTreeOutsideFilesTest, GivenUpItLeavesTheOldFileAndNoScratch) {
  Put(web_ / "callers.html", "last night's page");
  // Stands under the scratch name for callers.html, so beginning the replacement removes it and
  // reports its full path.
  Put(web_ / ".callers.html.tolvarek", "left by a killed run");
  {
    const std::unique_ptr<OutsideReplacement> replacement = files_.Replace(Web("callers.html"));
    EXPECT_EQ(replacement->LeftoversRemoved(),
              std::vector<std::string>{Web(".callers.html.tolvarek")});
    // The scope ends with neither Commit nor Finish, so destroying the replacement gives it up and
    // the half-written page is dropped.
    replacement->Write(std::string_view("half"));
  }
  EXPECT_EQ(WebNames(), std::vector<std::string>{"callers.html"});
  std::ifstream page(web_ / "callers.html", std::ios::binary);
  EXPECT_EQ(std::string(std::istreambuf_iterator<char>(page), {}), "last night's page");
}

TEST_F(HostTreeOutsideFilesTest, RefusedAsTheBoardsFilesAre) {
  std::filesystem::create_directories(web_ / "folder");
  Put(web_ / "read-only.html", "kept");
  std::filesystem::permissions(web_ / "read-only.html", std::filesystem::perms::owner_read);
  struct Case {
    std::string path;
    DosFailure failure;
    std::string cause;
  };
  // The folder is tried with and without a trailing slash, since the slash changes how the path
  // splits into folder and name but must not change the refusal.
  const Case cases[] = {
      {Web("missing/callers.html"), DosFailure::PathNotFound,
       ExpectedHostCause(HostCause::MissingDirectory)},
      {Web("folder"), DosFailure::AccessDenied, ExpectedHostCause(HostCause::IsADirectory)},
      {Web("folder") + "/", DosFailure::AccessDenied, ExpectedHostCause(HostCause::IsADirectory)},
      {Web("read-only.html"), DosFailure::AccessDenied, ExpectedHostCause(HostCause::ReadOnly)},
  };
  for (const Case& c : cases) {
    // The refusal comes from Replace itself, before any byte could be written.
    const DosFault fault = FaultOf([&] { files_.Replace(c.path); });
    EXPECT_EQ(fault.Kind(), c.failure) << c.path;
    EXPECT_EQ(fault.Cause(), c.cause) << c.path;
  }
  // Write permission is given back so the file can be deleted afterwards on hosts such as Windows,
  // where a read-only file resists deletion.
  std::filesystem::permissions(web_ / "read-only.html", std::filesystem::perms::owner_all);
  // Neither a scratch file nor the folder "missing" was left behind by the refused calls.
  EXPECT_EQ(WebNames(), (std::vector<std::string>{"folder", "read-only.html"}));
}

// A path is taken as the host takes it: ".." after a folder that is a link leads up from where
// the link leads, not back to the folder that holds the link.
TEST_F(HostTreeOutsideFilesTest, NamedFromTheRootOfTheHostAsTheHostResolvesThePath) {
  Put(web_ / "callers.html", "page");
  Put(scratch_ / "elsewhere/site/page.html", "another page");
  std::filesystem::create_directories(web_ / "folder");
  const std::string page = Web("callers.html");
  EXPECT_EQ(files_.AbsolutePath(Web("folder/../callers.html")), page);
  // value() throws when there is no place, so an unexpected nullopt fails the test instead of
  // being compared.
  const auto place = [&](const std::string& path) { return files_.PlaceOf(path).value(); };
  EXPECT_TRUE(place(page).File.has_value());
  EXPECT_TRUE(IsOneFile(place(Web("folder/../callers.html")), place(page)));
  EXPECT_FALSE(IsOneFile(place(page), place(Utf8Path(scratch_ / "outside.txt"))));
  // A missing file and a missing folder differ: the first has a place without a File, the second
  // has no place at all.
  EXPECT_FALSE(place(Web("missing.html")).File.has_value());
  EXPECT_FALSE(files_.PlaceOf(Web("missing/page.html")).has_value());
  // A plain return, not a skip, because the checks above need no link and have already counted.
  if (!MadeSymbolicLink(scratch_ / "elsewhere/site", web_ / "site")) return;
  // With site leading to elsewhere/site, "site/.." is elsewhere, so the whole path comes back to
  // elsewhere/site/page.html.
  EXPECT_TRUE(IsOneFile(place(Web("site/../site/page.html")),
                        place(Utf8Path(scratch_ / "elsewhere/site/page.html"))));
  // This path leads to elsewhere/callers.html, which was never made. Shortening "site/.." as text
  // would give web/callers.html and wrongly match page.
  EXPECT_FALSE(IsOneFile(place(Web("site/../callers.html")), place(page)));
}

}  // namespace
}  // namespace tolvarek
