// The program's resources as Windows reads them: the icons Explorer, the taskbar and the game's
// window show, and the version the file's properties show.
#include "platform/WindowIcon.h"
#include "platform/WindowIconPixels.h"

#include <gtest/gtest.h>
#include <windows.h>

#include <algorithm>
#include <set>
#include <string>
#include <vector>

namespace {

#pragma pack(push, 2)
struct IconGroupHeader {
    WORD reserved;
    WORD type;
    WORD count;
};
struct IconGroupEntry {
    BYTE width;
    BYTE height;
    BYTE colourCount;
    BYTE reserved;
    WORD planes;
    WORD bitCount;
    DWORD bytes;
    WORD id;
};
#pragma pack(pop)

constexpr WORD appIcon = 1;
constexpr WORD bigWindowIcon = 107;
constexpr WORD smallWindowIcon = 108;

// The program's path as the build names it; a cross build names it by its path on the build
// machine, which Wine shows as drive Z:.
std::wstring programPath() {
    std::string path = VESK_PROGRAM;
    if (!path.empty() && path[0] == '/')
        path = "Z:" + path;
    std::wstring wide(path.size(), L'\0');
    wide.resize(MultiByteToWideChar(CP_UTF8, 0, path.data(), static_cast<int>(path.size()),
                                    wide.data(), static_cast<int>(wide.size())));
    return wide;
}

class ProgramResources : public testing::Test {
  protected:
    void SetUp() override {
        program = LoadLibraryExW(programPath().c_str(), nullptr,
                                 LOAD_LIBRARY_AS_DATAFILE | LOAD_LIBRARY_AS_IMAGE_RESOURCE);
        ASSERT_NE(program, nullptr) << "cannot open " << VESK_PROGRAM;
    }
    void TearDown() override { FreeLibrary(program); }

    std::vector<BYTE> resource(LPCWSTR type, WORD id) const {
        HRSRC found = FindResourceW(program, MAKEINTRESOURCEW(id), type);
        if (found == nullptr)
            return {};
        const auto* bytes = static_cast<const BYTE*>(LockResource(LoadResource(program, found)));
        return {bytes, bytes + SizeofResource(program, found)};
    }

    std::vector<IconGroupEntry> iconGroup(WORD id) const {
        const std::vector<BYTE> bytes = resource(MAKEINTRESOURCEW(14), id); // RT_GROUP_ICON
        if (bytes.size() < sizeof(IconGroupHeader))
            return {};
        const auto* header = reinterpret_cast<const IconGroupHeader*>(bytes.data());
        const auto* entries = reinterpret_cast<const IconGroupEntry*>(header + 1);
        if (bytes.size() < sizeof *header + header->count * sizeof(IconGroupEntry))
            return {};
        return {entries, entries + header->count};
    }

    std::vector<BYTE> icon(WORD id) const { return resource(MAKEINTRESOURCEW(3), id); } // RT_ICON

    HMODULE program = nullptr;
};

// A 24-bit icon picture: its header counts the colour rows and the mask rows as one picture of
// twice the height; the colours run bottom-up, then a one-bit mask that must be clear (opaque).
void expectWindowIconPicture(const std::vector<BYTE>& picture) {
    constexpr int side = platform::iconSize;
    constexpr size_t rowBytes = side * 3;
    constexpr size_t maskBytes = side * 4;
    ASSERT_GE(picture.size(), sizeof(BITMAPINFOHEADER) + side * rowBytes + maskBytes);
    const auto* header = reinterpret_cast<const BITMAPINFOHEADER*>(picture.data());
    EXPECT_EQ(header->biWidth, side);
    EXPECT_EQ(header->biHeight, 2 * side);
    EXPECT_EQ(header->biBitCount, 24);
    EXPECT_EQ(header->biCompression, static_cast<DWORD>(BI_RGB));
    const BYTE* colours = picture.data() + header->biSize;
    const unsigned char* expected = platform::windowIconPixels();
    int wrong = 0;
    for (int y = 0; y < side; ++y) {
        for (int x = 0; x < side; ++x) {
            const BYTE* bgr = colours + (side - 1 - y) * rowBytes + x * 3;
            const unsigned char* rgb = expected + (y * side + x) * 3;
            wrong += bgr[2] != rgb[0] || bgr[1] != rgb[1] || bgr[0] != rgb[2];
        }
    }
    EXPECT_EQ(wrong, 0) << "pixels unlike the window icon's";
    const BYTE* mask = colours + side * rowBytes;
    EXPECT_EQ(std::count(mask, mask + maskBytes, 0), static_cast<long>(maskBytes))
        << "a see-through pixel";
}

// What the game gives its window: each of the two holds the window icon alone.
TEST_F(ProgramResources, WindowIconsHoldTheWindowIconAlone) {
    for (WORD id : {bigWindowIcon, smallWindowIcon}) {
        SCOPED_TRACE(id);
        const std::vector<IconGroupEntry> group = iconGroup(id);
        ASSERT_EQ(group.size(), 1u);
        EXPECT_EQ(group[0].width, platform::iconSize);
        EXPECT_EQ(group[0].height, platform::iconSize);
        EXPECT_EQ(group[0].bitCount, 24);
        expectWindowIconPicture(icon(group[0].id));
    }
}

// Explorer and the taskbar take the icon with the lowest number and pick a size from it; its
// 32-pixel picture is the window icon itself, the largest a PNG.
TEST_F(ProgramResources, AppIconComesInTheSizesWindowsShows) {
    const std::vector<IconGroupEntry> group = iconGroup(appIcon);
    std::set<int> sides;
    for (const IconGroupEntry& entry : group) {
        const int side = entry.width == 0 ? 256 : entry.width;
        SCOPED_TRACE(side);
        sides.insert(side);
        EXPECT_EQ(entry.height, entry.width);
        const std::vector<BYTE> picture = icon(entry.id);
        ASSERT_EQ(picture.size(), entry.bytes);
        if (side == 256) {
            EXPECT_EQ(std::string(picture.begin() + 1, picture.begin() + 4), "PNG");
        }
        if (side == platform::iconSize) {
            expectWindowIconPicture(picture);
        }
    }
    EXPECT_EQ(sides, (std::set<int>{16, 32, 48, 256}));
}

std::wstring versionText(const std::vector<BYTE>& info, const wchar_t* name) {
    std::vector<BYTE> copy = info; // VerQueryValueW may write into its block
    wchar_t* text = nullptr;
    UINT length = 0;
    const std::wstring key = std::wstring(L"\\StringFileInfo\\040904B0\\") + name;
    if (!VerQueryValueW(copy.data(), key.c_str(), reinterpret_cast<void**>(&text), &length))
        return L"";
    return std::wstring(text, length > 0 ? length - 1 : 0);
}

std::wstring widen(const std::string& text) {
    return std::wstring(text.begin(), text.end());
}

TEST_F(ProgramResources, VersionNamesTheGameItsVersionAndCopyright) {
    const std::vector<BYTE> info = resource(MAKEINTRESOURCEW(16), 1); // RT_VERSION
    ASSERT_FALSE(info.empty());
    EXPECT_EQ(versionText(info, L"ProductName"), L"Vesk");
    EXPECT_EQ(versionText(info, L"ProductVersion"), widen(VESK_VERSION));
    EXPECT_EQ(versionText(info, L"FileVersion"), widen(VESK_VERSION));
    EXPECT_EQ(versionText(info, L"LegalCopyright"), L"Copyright (c) 2026 The Vesk developers");

    std::vector<BYTE> copy = info;
    VS_FIXEDFILEINFO* fixed = nullptr;
    UINT length = 0;
    ASSERT_TRUE(VerQueryValueW(copy.data(), L"\\", reinterpret_cast<void**>(&fixed), &length));
    const std::string numbers = std::to_string(HIWORD(fixed->dwProductVersionMS)) + "." +
                                std::to_string(LOWORD(fixed->dwProductVersionMS)) + "." +
                                std::to_string(HIWORD(fixed->dwProductVersionLS));
    EXPECT_EQ(numbers, VESK_VERSION);
}

} // namespace
