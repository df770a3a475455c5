// Family 3: files and storage: folders, documents, transfer, save, archive, inbox, clipboard, attachment,
// links, bookmark. The document icons share one page with a folded corner.

#include <numbers>

#include "ui_kit/icons/icon_families.h"
#include "ui_kit/icons/icon_primitives.h"

namespace veltrane::ui_kit {
namespace {

using P = toolkit::Vec2;
constexpr float kPi = std::numbers::pi_v<float>;

constexpr P kFolder[] = {{2.8f, 4.2f}, {8, 4.2f}, {9.8f, 6.2f}, {17.2f, 6.2f}, {17.2f, 16.2f}, {2.8f, 16.2f}};
constexpr P kFolderOpenBack[] = {{2.6f, 15.8f}, {2.6f, 4.4f}, {7.6f, 4.4f}, {9.4f, 6.2f}, {15.8f, 6.2f}, {15.8f, 8.6f}};
constexpr P kFolderOpenFront[] = {{2.6f, 15.8f}, {5, 8.8f}, {17.6f, 8.8f}, {15.2f, 15.8f}};
constexpr P kPage[] = {{4.5f, 2.8f}, {11.8f, 2.8f}, {15.5f, 6.5f}, {15.5f, 17.2f}, {4.5f, 17.2f}};
constexpr float kPageRadius = 1.3f;
constexpr P kPageFold[] = {{11.6f, 3}, {11.6f, 6.7f}, {15.3f, 6.7f}};
constexpr float kFoldRadius = 0.8f;
// The page without its right edge, where the export arrow leaves it; its head clears the corners left.
constexpr P kPageOpenRight[] = {{15.5f, 6.5f}, {11.8f, 2.8f}, {4.5f, 2.8f}, {4.5f, 17.2f}, {15.5f, 17.2f}};
constexpr P kCodeLeft[] = {{8.8f, 9.6f}, {6.8f, 11.8f}, {8.8f, 14}};
constexpr P kCodeRight[] = {{11.2f, 9.6f}, {13.2f, 11.8f}, {11.2f, 14}};
constexpr P kNoteStemAndFlag[] = {{9.9f, 13.2f}, {9.9f, 8.6f}, {12.4f, 9.8f}};
constexpr P kExportHead[] = {{15.6f, 9.8f}, {17.8f, 12}, {15.6f, 14.2f}};
constexpr P kDownloadTray[] = {{3, 12.4f}, {3, 16.4f}, {17, 16.4f}, {17, 12.4f}};
constexpr P kDownloadHead[] = {{6, 8.4f}, {10, 12.4f}, {14, 8.4f}};
constexpr P kSaveBody[] = {{3, 3}, {13.6f, 3}, {17, 6.4f}, {17, 17}, {3, 17}};
constexpr P kSaveLabel[] = {{6.2f, 17}, {6.2f, 11.6f}, {13.8f, 11.6f}, {13.8f, 17}};
constexpr P kSaveShutter[] = {{6.2f, 3}, {6.2f, 6.4f}, {12, 6.4f}};

void page(const IconPen& pen) {
    icon_closed_outline(pen, kPage, kPageRadius);
    icon_polyline(pen, kPageFold, kFoldRadius);
}

void folder_open(const IconPen& pen) {
    icon_polyline(pen, kFolderOpenBack, 1.3f);
    icon_closed_outline(pen, kFolderOpenFront, 1.2f);
}

void folder_plus(const IconPen& pen) {
    icon_closed_outline(pen, kFolder, 1.4f);
    icon_line(pen, 10, 9.2f, 10, 13.2f);
    icon_line(pen, 8, 11.2f, 12, 11.2f);
}

void file_text(const IconPen& pen) {
    page(pen);
    icon_line(pen, 7.4f, 8.2f, 9.4f, 8.2f);
    icon_line(pen, 7.4f, 11.2f, 12.6f, 11.2f);
    icon_line(pen, 7.4f, 14.2f, 12.6f, 14.2f);
}

void file_plus(const IconPen& pen) {
    page(pen);
    icon_line(pen, 9.9f, 9.6f, 9.9f, 14.2f);
    icon_line(pen, 7.6f, 11.9f, 12.2f, 11.9f);
}

void file_code(const IconPen& pen) {
    page(pen);
    icon_polyline(pen, kCodeLeft);
    icon_polyline(pen, kCodeRight);
}

void file_audio(const IconPen& pen) {
    page(pen);
    icon_dot(pen, 8.4f, 13.2f, 1.5f);
    icon_polyline(pen, kNoteStemAndFlag);
}

void download(const IconPen& pen) {
    icon_polyline(pen, kDownloadTray, 1.6f);
    icon_line(pen, 10, 3, 10, 12.2f);
    icon_polyline(pen, kDownloadHead);
}

void file_export(const IconPen& pen) {
    icon_polyline(pen, kPageOpenRight, kPageRadius);
    icon_polyline(pen, kPageFold, kFoldRadius);
    icon_line(pen, 8.6f, 12, 17.8f, 12);
    icon_polyline(pen, kExportHead);
}

void save(const IconPen& pen) {
    icon_closed_outline(pen, kSaveBody, 1.4f);
    icon_polyline(pen, kSaveLabel, kFoldRadius);
    icon_polyline(pen, kSaveShutter, kFoldRadius);
}

void paperclip(const IconPen& pen) {
    IconPoints points;
    points.push({5.3463f, 10.4889f});
    icon_circle_points(points, {12.7355f, 6.5645f}, 2.45f, -3.0f * kPi / 4.0f, kPi / 12.0f, 0, 12);
    icon_circle_points(points, {6.5307f, 14.5017f}, 1.225f, kPi / 4.0f, kPi / 10.0f, 0, 10);
    points.push({12.1698f, 7.1302f});
    icon_polyline(pen, points, 0.2f);
}

}  // namespace

bool try_paint_icons_3(IconId icon, const IconPen& pen) {
    switch (icon) {
        case IconId::Folder: icon_closed_outline(pen, kFolder, 1.4f); return true;
        case IconId::FolderOpen: folder_open(pen); return true;
        case IconId::FolderPlus: folder_plus(pen); return true;
        case IconId::FileText: file_text(pen); return true;
        case IconId::FilePlus: file_plus(pen); return true;
        case IconId::FileCode: file_code(pen); return true;
        case IconId::FileAudio: file_audio(pen); return true;
        case IconId::Download: download(pen); return true;
        case IconId::FileExport: file_export(pen); return true;
        case IconId::Save: save(pen); return true;
        case IconId::Paperclip: paperclip(pen); return true;
        default: return icon_in_range(icon, IconId::Folder, IconId::Bookmark);
    }
}

}  // namespace veltrane::ui_kit
