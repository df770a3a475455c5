// Family 3: files and storage: folders, documents, transfer, save, archive, inbox, clipboard, attachment,
// links, bookmark. The document icons share one page with a folded corner.

#include <numbers>
#include <span>

#include "ui_kit/icons/icon_families.h"
#include "ui_kit/icons/icon_primitives.h"
#include "ui_kit/icons/icon_transforms.h"

namespace veltrane::ui_kit {
namespace {

using P = toolkit::Vec2;

// Coordinates here grow rightward and downward, with x = 10 as the centre line. Both the plain
// folder and the one with a plus close this outline with radius 1.4.
constexpr P kFolder[] = {{2.8f, 4.2f}, {8, 4.2f}, {9.8f, 6.2f}, {17.2f, 6.2f}, {17.2f, 16.2f}, {2.8f, 16.2f}};
// An open line: it starts at the front flap's lower left corner (2.6, 15.8) and stops at y = 8.6,
// just above the flap's top edge at 8.8. Move the two shapes together.
constexpr P kFolderOpenBack[] = {{2.6f, 15.8f}, {2.6f, 4.4f}, {7.6f, 4.4f}, {9.4f, 6.2f}, {15.8f, 6.2f}, {15.8f, 8.6f}};
constexpr P kFolderOpenFront[] = {{2.6f, 15.8f}, {5, 8.8f}, {17.6f, 8.8f}, {15.2f, 15.8f}};
// The top right corner is cut at 45 degrees, 3.7 units each way, from (11.8, 2.8) to (15.5, 6.5).
constexpr P kPage[] = {{4.5f, 2.8f}, {11.8f, 2.8f}, {15.5f, 6.5f}, {15.5f, 17.2f}, {4.5f, 17.2f}};
constexpr float kPageRadius = 1.3f;
// Both ends sit 0.2 units inside the ends of the page's cut corner, so a change to the cut must be
// repeated here and in the two open pages.
constexpr P kPageFold[] = {{11.6f, 3}, {11.6f, 6.7f}, {15.3f, 6.7f}};
// The save icon rounds its label and shutter with this too, so changing it alters more than the
// page fold.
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
// Starts and ends on the body's bottom edge, y = 17, which closes the label without a line of its
// own.
constexpr P kSaveLabel[] = {{6.2f, 17}, {6.2f, 11.6f}, {13.8f, 11.6f}, {13.8f, 17}};
constexpr P kSaveShutter[] = {{6.2f, 3}, {6.2f, 6.4f}, {12, 6.4f}};
constexpr P kImageHill[] = {{6.9f, 14.6f}, {9.8f, 11.6f}, {13.1f, 14.6f}};
constexpr P kPageCheck[] = {{7.2f, 12}, {9.2f, 14}, {12.8f, 10.2f}};
// The page without the lower part of its left edge, where the import arrow enters.
constexpr P kPageOpenLeft[] = {{4.5f, 9.6f}, {4.5f, 2.8f}, {11.8f, 2.8f}, {15.5f, 6.5f}, {15.5f, 17.2f}, {4.5f, 17.2f}};
constexpr P kImportHead[] = {{9, 10.8f}, {11.2f, 13}, {9, 15.2f}};
constexpr P kUploadHead[] = {{6, 7}, {10, 3}, {14, 7}};
constexpr P kArchiveBody[] = {{4.2f, 7.6f}, {4.2f, 16.6f}, {15.8f, 16.6f}, {15.8f, 7.6f}};
constexpr P kInbox[] = {{5.6f, 3.6f}, {14.4f, 3.6f}, {17.4f, 10.4f}, {17.4f, 16.4f}, {2.6f, 16.4f}, {2.6f, 10.4f}};
// The ends are the outline's side corners, (2.6, 10.4) and (17.4, 10.4); the dip between them is
// the tray.
constexpr P kInboxFloor[] = {{2.6f, 10.4f}, {6.6f, 10.4f}, {8, 12.6f}, {12, 12.6f}, {13.4f, 10.4f}, {17.4f, 10.4f}};
// The clipboard's board starts and ends at the clip's sides.
constexpr P kClipboardBoard[] = {{12.6f, 4}, {15.2f, 4}, {15.2f, 17.4f}, {4.8f, 17.4f}, {4.8f, 4}, {7.4f, 4}};
// The page's check mark moved up by 0.6 units.
constexpr P kClipboardCheck[] = {{7.2f, 11.4f}, {9.2f, 13.4f}, {12.8f, 9.6f}};
constexpr P kBookmark[] = {{5, 3}, {15, 3}, {15, 17}, {10, 13.4f}, {5, 17}};

void page(const IconPen& pen) {
    icon_closed_outline(pen, kPage, kPageRadius);
    icon_polyline(pen, kPageFold, kFoldRadius);
}

void file_image(const IconPen& pen) {
    page(pen);
    icon_dot(pen, 11.8f, 9.8f, 1.1f);
    icon_polyline(pen, kImageHill);
}

// A zipper down the page: teeth to either side and the puller below.
void file_archive(const IconPen& pen) {
    page(pen);
    icon_line(pen, 6.9f, 5.2f, 7.5f, 5.2f);
    icon_line(pen, 8.5f, 7.4f, 9.1f, 7.4f);
    icon_line(pen, 6.9f, 9.6f, 7.5f, 9.6f);
    icon_rect_stroke_middle(pen, 6.8f, 11.8f, 9.8f, 14.8f, 1);
}

void file_check(const IconPen& pen) {
    page(pen);
    icon_polyline(pen, kPageCheck);
}

// Import and export: the page open on one side, an arrow from `from` to `to` through the opening.
void page_transfer(const IconPen& pen, std::span<const P> open_page, P from, P to, std::span<const P> head) {
    icon_polyline(pen, open_page, kPageRadius);
    icon_polyline(pen, kPageFold, kFoldRadius);
    icon_line(pen, from.x, from.y, to.x, to.y);
    icon_polyline(pen, head);
}

// Download and upload: the tray and an arrow along the centre line.
void tray_transfer(const IconPen& pen, float from_y, float to_y, std::span<const P> head) {
    icon_polyline(pen, kDownloadTray, 1.6f);
    icon_line(pen, 10, from_y, 10, to_y);
    icon_polyline(pen, head);
}

void archive(const IconPen& pen) {
    icon_rect_stroke(pen, 2.6f, 3.4f, 17.4f, 7.6f, 1.2f);
    // The body is open at the top because the lid's lower edge, y = 7.6, closes it.
    icon_polyline(pen, kArchiveBody, 1.4f);
    icon_line(pen, 8.4f, 10.8f, 11.6f, 10.8f);
}

void inbox(const IconPen& pen) {
    icon_closed_outline(pen, kInbox, 1.2f);
    icon_polyline(pen, kInboxFloor, 0.6f);
}

void clipboard(const IconPen& pen) {
    icon_polyline(pen, kClipboardBoard, 1.6f);
    icon_rect_stroke_middle(pen, 7.4f, 2.6f, 12.6f, 5.4f, 0.8f);
}

// A chain link as two half rings facing each other; Link joins them with a bar, Unlink breaks it.
void link_halves(const IconPen& pen) {
    IconPoints left;
    left.push({8.4f, 13.8f});
    icon_circle_points(left, {6.4f, 10}, 3.8f, kPi / 2.0f, kPi / 12.0f, 0, 12);
    left.push({8.4f, 6.2f});
    icon_polyline(pen, left);
    IconPoints right;
    for (const P p : left.points()) right.push(mirror_x(p));
    icon_polyline(pen, right);
}

void link(const IconPen& pen) {
    link_halves(pen);
    icon_line(pen, 7, 10, 13, 10);
}

// Leaves the gap between the halves empty and puts a short tick above and below it, each 1.6 units
// clear of the rings' height.
void unlink(const IconPen& pen) {
    link_halves(pen);
    icon_line(pen, 10, 2.8f, 10, 4.6f);
    icon_line(pen, 10, 15.4f, 10, 17.2f);
}

void folder_open(const IconPen& pen) {
    icon_polyline(pen, kFolderOpenBack, 1.3f);
    icon_closed_outline(pen, kFolderOpenFront, 1.2f);
}

void folder_plus(const IconPen& pen) {
    icon_closed_outline(pen, kFolder, 1.4f);
    // The plus is centred at (10, 11.2), halfway between the folder's front top edge at 6.2 and
    // its bottom at 16.2.
    icon_line(pen, 10, 9.2f, 10, 13.2f);
    icon_line(pen, 8, 11.2f, 12, 11.2f);
}

void file_text(const IconPen& pen) {
    page(pen);
    // The first line stops at 9.4, short of the fold, whose left edge is at 11.6.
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

// Returns true once the icon is painted, and false with nothing drawn for an icon that has no case
// here.
bool try_paint_icons_3(IconId icon, const IconPen& pen) {
    switch (icon) {
        case IconId::Folder: icon_closed_outline(pen, kFolder, 1.4f); return true;
        case IconId::FolderOpen: folder_open(pen); return true;
        case IconId::FolderPlus: folder_plus(pen); return true;
        case IconId::File: page(pen); return true;
        case IconId::FileText: file_text(pen); return true;
        case IconId::FilePlus: file_plus(pen); return true;
        case IconId::FileCode: file_code(pen); return true;
        case IconId::FileAudio: file_audio(pen); return true;
        case IconId::FileImage: file_image(pen); return true;
        case IconId::FileArchive: file_archive(pen); return true;
        case IconId::FileCheck: file_check(pen); return true;
        // The shaft stops 0.2 units short of the head's tip at y = 12.4; Upload likewise starts
        // 0.2 below its tip at y = 3.
        case IconId::Download: tray_transfer(pen, 3, 12.2f, kDownloadHead); return true;
        case IconId::Upload: tray_transfer(pen, 3.2f, 12.4f, kUploadHead); return true;
        case IconId::FileImport: page_transfer(pen, kPageOpenLeft, {2.2f, 13}, {11.2f, 13}, kImportHead); return true;
        case IconId::FileExport: page_transfer(pen, kPageOpenRight, {8.6f, 12}, {17.8f, 12}, kExportHead); return true;
        case IconId::Save: save(pen); return true;
        case IconId::Archive: archive(pen); return true;
        case IconId::Inbox: inbox(pen); return true;
        case IconId::Clipboard: clipboard(pen); return true;
        case IconId::ClipboardCheck:
            clipboard(pen);
            icon_polyline(pen, kClipboardCheck);
            return true;
        case IconId::Paperclip: paperclip(pen); return true;
        case IconId::Link: link(pen); return true;
        case IconId::Unlink: unlink(pen); return true;
        case IconId::Bookmark: icon_closed_outline(pen, kBookmark, 1.2f); return true;
        default: return false;
    }
}

}  // namespace veltrane::ui_kit
