// singleInstanceWindowsTest.cpp — one game per save folder on Windows: the named mutex across
// real processes, the folder's spellings, and an instance that was killed.
//
// The "other process" of each case is this test program started again with only the
// InstanceChild test selected; the environment tells it the save folder, what it must find, and
// whether it stays running as the instance.
#include <gtest/gtest.h>
#include <windows.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <thread>

#include "platform/platform.h"
#include "platform/sdl/sdlBackend.h"

namespace {

constexpr char kTitle[] = "Skytally v1.0";
std::string saveFolder;

}  // namespace

// The backend's save folder; here the one each case names.
namespace platform {
std::string dataFolder() {
    return saveFolder;
}
}  // namespace platform

namespace {

std::string environment(const char* name) {
    const char* value = std::getenv(name);
    return value != nullptr ? value : "";
}

// Runs this program as the other start: it checks for an instance of `folder` and must get
// `expectFound`; with `stay` it then writes `folder`/ready and runs on until killed. Returns the
// process (the caller closes it), or null.
HANDLE startOther(const std::string& folder, bool expectFound, bool stay) {
    wchar_t self[MAX_PATH];
    if (GetModuleFileNameW(nullptr, self, MAX_PATH) == 0) return nullptr;
    _putenv_s("SKY_INSTANCE_CHILD_FOLDER", folder.c_str());
    _putenv_s("SKY_INSTANCE_CHILD_EXPECT", expectFound ? "found" : "instance");
    _putenv_s("SKY_INSTANCE_CHILD_STAY", stay ? "1" : "0");
    std::wstring command = L"\"" + std::wstring(self) + L"\" --gtest_filter=InstanceChild.Run";
    STARTUPINFOW startup{};
    startup.cb = sizeof startup;
    PROCESS_INFORMATION process{};
    const BOOL started = CreateProcessW(nullptr, command.data(), nullptr, nullptr, FALSE, 0, nullptr, nullptr,
                                        &startup, &process);
    _putenv_s("SKY_INSTANCE_CHILD_FOLDER", "");
    if (!started) return nullptr;
    CloseHandle(process.hThread);
    return process.hProcess;
}

// The exit status of `process` once it ended (within 20 s), or -1.
int exitStatus(HANDLE process) {
    if (WaitForSingleObject(process, 20000) != WAIT_OBJECT_0) return -1;
    DWORD status = 0;
    GetExitCodeProcess(process, &status);
    CloseHandle(process);
    return static_cast<int>(status);
}

class SingleInstanceWindows : public ::testing::Test {
protected:
    void SetUp() override {
        wchar_t temp[MAX_PATH];
        ASSERT_GT(GetTempPathW(MAX_PATH, temp), 0u);
        root_ = std::filesystem::path(temp) / ("skytally-instance-" + std::to_string(GetCurrentProcessId()));
        std::filesystem::create_directories(root_ / "a");
        std::filesystem::create_directories(root_ / "b");
    }
    void TearDown() override {
        sdlbackend::releaseInstance();
        std::error_code ignored;
        std::filesystem::remove_all(root_, ignored);
    }
    std::string folder(const char* name) const { return (root_ / name).string() + "\\"; }

    std::filesystem::path root_;
};

// The child's side of every case.
TEST(InstanceChild, Run) {
    const std::string folder = environment("SKY_INSTANCE_CHILD_FOLDER");
    if (folder.empty()) GTEST_SKIP() << "started by the other tests only";
    saveFolder = folder;
    const bool found = platform::findRunningInstance(kTitle);
    EXPECT_EQ(found ? "found" : "instance", environment("SKY_INSTANCE_CHILD_EXPECT"));
    if (environment("SKY_INSTANCE_CHILD_STAY") == "1") {
        const std::string ready = folder + "ready";
        if (FILE* f = std::fopen(ready.c_str(), "wb")) std::fclose(f);
        for (;;) Sleep(1000);
    }
}

TEST_F(SingleInstanceWindows, OneInstancePerSaveFolderInEverySpelling) {
    saveFolder = folder("a");
    EXPECT_FALSE(platform::findRunningInstance(kTitle)) << "the first start becomes the instance";
    EXPECT_FALSE(platform::findRunningInstance(kTitle)) << "asking again changes nothing";

    EXPECT_EQ(exitStatus(startOther(folder("a"), true, false)), 0) << "a second start finds it";
    // The same folder written otherwise: forward slashes, no trailing separator, other case.
    std::string other = (root_ / "A").string();
    for (char& c : other) {
        if (c == '\\') c = '/';
    }
    EXPECT_EQ(exitStatus(startOther(other, true, false)), 0) << other;
    EXPECT_EQ(exitStatus(startOther(folder("b"), false, false)), 0) << "another save folder runs on its own";

    sdlbackend::releaseInstance();
    EXPECT_EQ(exitStatus(startOther(folder("a"), false, false)), 0) << "after the end, the next start runs";
}

// The guard is the folder itself, not its name: its short 8.3 name and a drive letter of its
// own (what SUBST makes) name the same folder, and a second start through either hands over.
TEST_F(SingleInstanceWindows, EveryPathToOneFolderIsOneInstance) {
    const std::filesystem::path longFolder = root_ / "My Saves Folder";
    std::filesystem::create_directories(longFolder);
    wchar_t shortPath[MAX_PATH];
    const DWORD n = GetShortPathNameW(longFolder.c_str(), shortPath, MAX_PATH);
    ASSERT_TRUE(n > 0 && n < MAX_PATH);
    const std::string shortFolder = std::filesystem::path(shortPath).string();
    ASSERT_NE(shortFolder, longFolder.string()) << "no short name to test with";
    // Another drive letter to the same folder. Under Wine: Z:, which shows the whole Unix file
    // system (Wine does not follow a drive made with DefineDosDevice); on Windows: a drive of the
    // test root, as SUBST makes, taken back at the end.
    wchar_t drive[3] = L"?:";
    std::string viaDrive;
    using UnixName = char* (*)(const wchar_t*);
    const auto unixName = reinterpret_cast<UnixName>(reinterpret_cast<void*>(
        GetProcAddress(GetModuleHandleW(L"kernel32.dll"), "wine_get_unix_file_name")));
    if (unixName != nullptr) {
        char* name = unixName(longFolder.c_str());
        ASSERT_NE(name, nullptr);
        viaDrive = std::string("Z:") + name;
        HeapFree(GetProcessHeap(), 0, name);
        for (char& c : viaDrive) {
            if (c == '/') c = '\\';
        }
    } else {
        for (wchar_t letter = L'Q'; letter <= L'Y' && drive[0] == L'?'; ++letter) {
            const wchar_t candidate[3] = {letter, L':', 0};
            wchar_t target[MAX_PATH];
            if (QueryDosDeviceW(candidate, target, MAX_PATH) == 0) drive[0] = letter;
        }
        ASSERT_NE(drive[0], L'?') << "no free drive letter";
        ASSERT_TRUE(DefineDosDeviceW(0, drive, root_.c_str()));
        viaDrive = std::filesystem::path(std::wstring(drive) + L"\\My Saves Folder").string();
    }
    ASSERT_NE(viaDrive.substr(0, 2), longFolder.string().substr(0, 2)) << "not another drive";

    const std::wstring name = sdlbackend::instanceName(longFolder.string());
    struct Case {
        const char* what;
        std::string folder;
        bool same;
    };
    const Case cases[] = {
        {"the short name", shortFolder, true},
        {"another drive letter", viaDrive, true},
        {"with a trailing separator", longFolder.string() + "\\", true},
        {"another folder", folder("a"), false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.what) + ": " + c.folder);
        EXPECT_EQ(sdlbackend::instanceName(c.folder) == name, c.same);
    }

    saveFolder = longFolder.string();
    EXPECT_FALSE(platform::findRunningInstance(kTitle));
    EXPECT_EQ(exitStatus(startOther(shortFolder, true, false)), 0) << "a start on the short name hands over";
    EXPECT_EQ(exitStatus(startOther(viaDrive, true, false)), 0)
        << "a start through the drive letter hands over";
    if (drive[0] != L'?') DefineDosDeviceW(DDD_REMOVE_DEFINITION, drive, nullptr);
}

TEST_F(SingleInstanceWindows, AKilledInstanceNeverBlocksTheNextStart) {
    HANDLE first = startOther(folder("b"), false, true);
    ASSERT_NE(first, nullptr);
    const auto giveUp = std::chrono::steady_clock::now() + std::chrono::seconds(20);
    while (!std::filesystem::exists(root_ / "b" / "ready") && std::chrono::steady_clock::now() < giveUp) {
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
    ASSERT_TRUE(std::filesystem::exists(root_ / "b" / "ready")) << "the child did not become the instance";
    saveFolder = folder("b");
    EXPECT_TRUE(platform::findRunningInstance(kTitle)) << "while it runs, a start hands over";

    TerminateProcess(first, 9);
    EXPECT_EQ(exitStatus(first), 9);
    EXPECT_FALSE(platform::findRunningInstance(kTitle)) << "its mutex went with it";
    EXPECT_EQ(exitStatus(startOther(folder("b"), true, false)), 0) << "this process is the instance now";
}

}  // namespace
