#pragma once
// The kit's icons by name. `IconId` is one byte: 0 … 229 name the icons in the order of their families
// (each family painter draws one contiguous range); 230 stands for "no icon" in the widget descriptions
// that store an optional icon as a plain byte.

#include <cstdint>
#include <string_view>

namespace veltrane::ui_kit {

// Every icon in id order, one family per line.
#define VELTRANE_ICON_NAMES(X) \
    X(Home) X(Search) X(ChevronLeft) X(ChevronRight) X(ChevronUp) X(ChevronDown) X(ChevronsLeft) \
    X(ChevronsRight) X(ChevronsUpDown) X(ArrowLeft) X(ArrowRight) X(ArrowUp) X(ArrowDown) X(ArrowUpRight) \
    X(ArrowDownLeft) X(CornerDownRight) X(CornerUpLeft) X(ExternalLink) X(MoreHorizontal) X(MoreVertical) \
    X(Move) X(GripVertical) X(GripHorizontal) X(Expand) X(Shrink) X(Fullscreen) X(Restore) X(LogIn) X(LogOut) \
    X(Compass) \
    X(Grid) X(PanelLeft) X(PanelRight) X(PanelTop) X(PanelBottom) X(SplitColumns) X(SplitRows) X(Columns) \
    X(Rows) X(List) X(ListTree) X(Kanban) X(Table) X(Layers) X(ZoomIn) X(ZoomOut) X(Crosshair) X(Pin) X(PinOff) \
    X(AppWindow) \
    X(Folder) X(FolderOpen) X(FolderPlus) X(File) X(FileText) X(FilePlus) X(FileCode) X(FileAudio) X(FileImage) \
    X(FileArchive) X(FileCheck) X(Download) X(Upload) X(FileImport) X(FileExport) X(Save) X(Archive) X(Inbox) \
    X(Clipboard) X(ClipboardCheck) X(Paperclip) X(Link) X(Unlink) X(Bookmark) \
    X(Plus) X(Minus) X(Close) X(Undo) X(Redo) X(Copy) X(CopyPlus) X(Trash) X(Pencil) X(Scissors) X(Eraser) \
    X(Wand) X(Dice) X(CompareSplit) X(CompareCollapse) X(PanelPlus) X(PanelMinus) X(Filter) X(ArrowsUpDown) \
    X(RotateClockwise) X(AlignLeft) X(AlignCenter) X(AlignRight) X(Text) X(Palette) X(Droplet) \
    X(SlidersVertical) X(SlidersHorizontal) X(Waveform) X(LevelBars) X(Play) X(Pause) X(Stop) X(Record) \
    X(SkipBack) X(SkipForward) X(Rewind) X(FastForward) X(Repeat) X(RepeatOne) X(Shuffle) X(Music) X(VolumeHigh) \
    X(VolumeLow) X(VolumeMute) X(Microphone) X(MicrophoneOff) X(Headphones) X(Speaker) X(Piano) X(Metronome) \
    X(FrameArrowPlus) X(TuningFork) X(MidiPort) X(Pipette) X(Video) X(Camera) \
    X(Check) X(Info) X(Warning) X(Alert) X(Eye) X(EyeOff) X(Lock) X(Unlock) X(CheckCircle) X(CloseCircle) \
    X(HelpCircle) X(MinusCircle) X(PlusCircle) X(Ban) X(Shield) X(ShieldCheck) X(ShieldAlert) X(Key) \
    X(Fingerprint) X(BadgeCheck) X(Loader) X(Hourglass) \
    X(Command) X(Terminal) X(Code) X(Braces) X(Brackets) X(Beetle) X(Chip) X(Memory) X(HardDrive) X(Database) \
    X(Server) X(Usb) X(Plug) X(Route) X(Wireless) X(WirelessOff) X(Broadcast) X(Hierarchy) X(Branch) X(Commit) \
    X(Merge) X(Digits) X(QrCode) X(Webhook) \
    X(Activity) X(TrendingUp) X(TrendingDown) X(BarChart) X(LineChart) X(PieChart) X(Gauge) X(Percent) X(Dollar) \
    X(Coins) X(CreditCard) X(Receipt) X(Wallet) X(Calculator) X(Scale) X(Briefcase) X(Package) X(ShoppingBag) \
    X(Settings) X(Globe) X(Clock) X(Timer) X(Calendar) X(Sun) X(Moon) X(Monitor) X(Laptop) X(Phone) X(Keyboard) \
    X(Printer) X(Cloud) X(CloudUpload) X(CloudDownload) X(Bolt) X(Power) X(Battery) \
    X(Bell) X(BellOff) X(Tag) X(Hash) X(Sparkle) X(Star) X(Heart) X(User) X(Users) X(UserPlus) X(Mail) X(Send) \
    X(Message) X(Flag) X(Award) X(Flame) X(Lightbulb)

enum class IconId : uint8_t {
#define VELTRANE_ICON_ENUM(name) name,
    VELTRANE_ICON_NAMES(VELTRANE_ICON_ENUM)
#undef VELTRANE_ICON_ENUM
};

inline constexpr int kIconCount = 230;
// The byte an optional icon holds when it has none.
inline constexpr uint8_t kNoIcon = 230;
static_assert(static_cast<int>(IconId::Lightbulb) + 1 == kIconCount);
// The same as an `IconId`, for descriptions whose icon field is an `IconId`.
inline constexpr IconId kNoIconId = static_cast<IconId>(kNoIcon);

// The icon's name as written in code ("Home", "ChevronLeft"); empty for a byte that names no icon.
std::string_view icon_name(IconId icon);

}  // namespace veltrane::ui_kit
