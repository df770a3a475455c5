// Family 5: audio and media: faders, waveform and level bars, transport, repeat and shuffle, music, volume,
// microphone, headphones, speaker, piano, metronome, tuning fork, socket, pipette, video and photo cameras.

#include <cmath>
#include <numbers>

#include "ui_kit/icons/icon_families.h"
#include "ui_kit/icons/icon_primitives.h"
#include "ui_kit/icons/icon_transforms.h"

namespace veltrane::ui_kit {
namespace {

using P = toolkit::Vec2;

// The transport glyphs are solid, centred on one line, with one corner rounding; play and pause are 12
// units tall, the stop square a little less, as a square looks larger than a triangle of its height.
constexpr float kTransportTop = 4;
constexpr float kTransportBottom = 16;
constexpr float kTransportRadius = 1.2f;
constexpr P kPlay[] = {{6.6f, kTransportTop}, {16.2f, 10}, {6.6f, kTransportBottom}};
// Skip: a narrower triangle against a bar; the pair spans 4.2 … 15.8 about the centre line.
constexpr P kSkipForward[] = {{4.2f, kTransportTop}, {12.6f, 10}, {4.2f, kTransportBottom}};
constexpr auto kSkipBack = map_points(kSkipForward, mirror_x);
constexpr P kFastForwardFirst[] = {{3, kTransportTop}, {10, 10}, {3, kTransportBottom}};
constexpr P kFastForwardSecond[] = {{10, kTransportTop}, {17, 10}, {10, kTransportBottom}};
constexpr auto kRewindFirst = map_points(kFastForwardFirst, mirror_x);
constexpr auto kRewindSecond = map_points(kFastForwardSecond, mirror_x);
// Repeat: the upper arrow, and the same turned half round for the lower one.
constexpr P kRepeatPath[] = {{3.4f, 10.4f}, {3.4f, 5.4f}, {16.2f, 5.4f}};
constexpr P kRepeatHead[] = {{13.6f, 2.8f}, {16.2f, 5.4f}, {13.6f, 8}};
constexpr auto kRepeatPathLower = map_points(kRepeatPath, turn_half);
constexpr auto kRepeatHeadLower = map_points(kRepeatHead, turn_half);
constexpr float kRepeatRadius = 3;
constexpr P kRepeatOne[] = {{8.8f, 9}, {10, 8.2f}, {10, 12}};
// Shuffle: two crossing paths; the rising one is cut 2.4 units either side of the crossing at (9.2, 10).
constexpr P kShuffleFalling[] = {{2.8f, 6}, {6, 6}, {12.4f, 14}, {16.6f, 14}};
constexpr P kShuffleRisingStart[] = {{2.8f, 14}, {6, 14}, {7.66f, 11.92f}};
constexpr P kShuffleRisingEnd[] = {{10.74f, 8.08f}, {12.4f, 6}, {16.6f, 6}};
constexpr P kShuffleHeadUpper[] = {{14.2f, 3.6f}, {16.6f, 6}, {14.2f, 8.4f}};
constexpr P kShuffleHeadLower[] = {{14.2f, 11.6f}, {16.6f, 14}, {14.2f, 16.4f}};
constexpr float kShuffleRadius = 1.2f;
// The loudspeaker the three volume icons share.
constexpr P kSpeakerBody[] = {{3, 7.6f}, {6, 7.6f}, {10, 4}, {10, 16}, {6, 12.4f}, {3, 12.4f}};
constexpr P kMetronome[] = {{7.6f, 2.8f}, {12.4f, 2.8f}, {16.2f, 17.2f}, {3.8f, 17.2f}};
constexpr P kFrameOpen[] = {{9.4f, 5}, {2.8f, 5}, {2.8f, 17}, {14.8f, 17}, {14.8f, 10.6f}};
constexpr P kFrameArrowHead[] = {{8.4f, 8.2f}, {11.6f, 8.2f}, {11.6f, 11.4f}};
constexpr P kPipetteTube[] = {{4.4f, 13.4f}, {11, 6.8f}, {13.2f, 9}, {6.6f, 15.6f}};
constexpr P kVideoLens[] = {{13.2f, 8.6f}, {17.4f, 6}, {17.4f, 14}, {13.2f, 11.4f}};
constexpr P kCameraBody[] = {{2.6f, 6},      {6.4f, 6},      {7.8f, 3.6f},   {12.2f, 3.6f},
                             {13.6f, 6},     {17.4f, 6},     {17.4f, 16.6f}, {2.6f, 16.6f}};
constexpr P kMusicStemsAndBeam[] = {{7.5f, 14.6f}, {7.5f, 4.6f}, {16.9f, 3}, {16.9f, 13}};

void sliders_vertical(const IconPen& pen) {
    icon_line(pen, 5, 3, 5, 5);
    icon_line(pen, 5, 9, 5, 17);
    icon_rect_stroke_middle(pen, 3.1f, 5.1f, 6.9f, 8.9f, 0.9f);
    icon_line(pen, 10, 3, 10, 11);
    icon_line(pen, 10, 15, 10, 17);
    icon_rect_stroke_middle(pen, 8.1f, 11.1f, 11.9f, 14.9f, 0.9f);
    icon_line(pen, 15, 3, 15, 4.2f);
    icon_line(pen, 15, 8.2f, 15, 17);
    icon_rect_stroke_middle(pen, 13.1f, 4.3f, 16.9f, 8.1f, 0.9f);
}

void sliders_horizontal(const IconPen& pen) {
    icon_line(pen, 3, 5.2f, 5.4f, 5.2f);
    icon_line(pen, 9.4f, 5.2f, 17, 5.2f);
    icon_rect_stroke_middle(pen, 5.5f, 3.3f, 9.3f, 7.1f, 0.9f);
    icon_line(pen, 3, 10, 11.2f, 10);
    icon_line(pen, 15.2f, 10, 17, 10);
    icon_rect_stroke_middle(pen, 11.3f, 8.1f, 15.1f, 11.9f, 0.9f);
    icon_line(pen, 3, 14.8f, 4.4f, 14.8f);
    icon_line(pen, 8.4f, 14.8f, 17, 14.8f);
    icon_rect_stroke_middle(pen, 4.5f, 12.9f, 8.3f, 16.7f, 0.9f);
}

void waveform(const IconPen& pen) {
    icon_line(pen, 3, 7.8f, 3, 12.2f);
    icon_line(pen, 6.5f, 4.8f, 6.5f, 15.2f);
    icon_line(pen, 10, 2.4f, 10, 17.6f);
    icon_line(pen, 13.5f, 5.8f, 13.5f, 14.2f);
    icon_line(pen, 17, 7.8f, 17, 12.2f);
}

// Four bars rising from one floor, as a level meter's steps.
void level_bars(const IconPen& pen) {
    icon_line(pen, 4, 16.6f, 4, 12.6f);
    icon_line(pen, 8, 16.6f, 8, 9.4f);
    icon_line(pen, 12, 16.6f, 12, 6.2f);
    icon_line(pen, 16, 16.6f, 16, 3.4f);
}

void pause(const IconPen& pen) {
    icon_filled_rect(pen, 5.6f, kTransportTop, 8.8f, kTransportBottom, kTransportRadius);
    icon_filled_rect(pen, 11.2f, kTransportTop, 14.4f, kTransportBottom, kTransportRadius);
}

void skip(const IconPen& pen, bool forward) {
    if (forward) {
        icon_filled_polygon(pen, kSkipForward, kTransportRadius);
        icon_filled_rect(pen, 13.2f, kTransportTop, 15.8f, kTransportBottom, kTransportRadius);
    } else {
        icon_filled_polygon(pen, kSkipBack, kTransportRadius);
        icon_filled_rect(pen, 4.2f, kTransportTop, 6.8f, kTransportBottom, kTransportRadius);
    }
}

void repeat(const IconPen& pen) {
    icon_polyline(pen, kRepeatPath, kRepeatRadius);
    icon_polyline(pen, kRepeatHead);
    icon_polyline(pen, kRepeatPathLower, kRepeatRadius);
    icon_polyline(pen, kRepeatHeadLower);
}

void shuffle(const IconPen& pen) {
    icon_polyline(pen, kShuffleFalling, kShuffleRadius);
    icon_polyline(pen, kShuffleRisingStart, kShuffleRadius);
    icon_polyline(pen, kShuffleRisingEnd, kShuffleRadius);
    icon_polyline(pen, kShuffleHeadUpper);
    icon_polyline(pen, kShuffleHeadLower);
}

// The speaker with `waves` arcs (0 to 2) about the middle of its front, or with a cross for mute.
void volume(const IconPen& pen, int waves) {
    icon_closed_outline(pen, kSpeakerBody, 0.8f);
    if (waves >= 1) icon_arc(pen, 10, 10, 3.6f, -0.75f, 0.75f, 8);
    if (waves >= 2) icon_arc(pen, 10, 10, 6.6f, -0.8f, 0.8f, 10);
}

void volume_mute(const IconPen& pen) {
    volume(pen, 0);
    icon_line(pen, 12.4f, 7.8f, 16.8f, 12.2f);
    icon_line(pen, 16.8f, 7.8f, 12.4f, 12.2f);
}

// Three white keys and two black ones.
void piano(const IconPen& pen) {
    icon_rect_stroke(pen, 2.6f, 3.4f, 17.4f, 16.6f, 1.6f);
    icon_filled_rect(pen, 6.9f, 4.2f, 9.1f, 11.2f, 0.6f);
    icon_filled_rect(pen, 10.9f, 4.2f, 13.1f, 11.2f, 0.6f);
    icon_line(pen, 8, 11.2f, 8, 15.8f);
    icon_line(pen, 12, 11.2f, 12, 15.8f);
}

// The pyramid case, its dial's lower edge and the arm swung out to the right.
void metronome(const IconPen& pen) {
    icon_closed_outline(pen, kMetronome, 1.2f);
    icon_line(pen, 5.6f, 13.4f, 14.4f, 13.4f);
    icon_line(pen, 10, 13.4f, 14.8f, 5.6f);
}

// A frame with a new item going into it: an arrow through its open corner and a plus beside it.
void frame_arrow_plus(const IconPen& pen) {
    icon_polyline(pen, kFrameOpen, 1.8f);
    icon_line(pen, 6.4f, 13.4f, 11.6f, 8.2f);
    icon_polyline(pen, kFrameArrowHead);
    icon_line(pen, 15, 2.6f, 15, 7.4f);
    icon_line(pen, 12.6f, 5, 17.4f, 5);
}

void tuning_fork(const IconPen& pen) {
    IconPoints fork;
    fork.push({7.4f, 2.8f});
    icon_circle_points(fork, {10, 8.4f}, 2.6f, kPi, -kPi / 10.0f, 0, 10);
    fork.push({12.6f, 2.8f});
    icon_polyline(pen, fork);
    icon_line(pen, 10, 11, 10, 17.2f);
}

// The five-pin socket: pins on the upper half circle, the key notch below.
void midi_port(const IconPen& pen) {
    icon_ring(pen, 10, 10, 7.2f);
    for (int k = 0; k <= 4; ++k) {
        const float angle = kPi + static_cast<float>(k) * kPi / 4.0f;
        icon_dot(pen, 10 + 4 * std::cos(angle), 10 + 4 * std::sin(angle), 0.85f);
    }
    icon_line(pen, 8.8f, 14.6f, 11.2f, 14.6f);
}

// The dropper: its glass tube, the collar and a solid bulb.
void pipette(const IconPen& pen) {
    icon_closed_outline(pen, kPipetteTube, 0.5f);
    icon_line(pen, 5.5f, 14.5f, 3.4f, 16.6f);
    icon_line(pen, 9.4f, 5.2f, 14.8f, 10.6f);
    icon_line(pen, 12.6f, 7.4f, 15, 5, 3.2f);
}

void video(const IconPen& pen) {
    icon_rect_stroke(pen, 2.4f, 5, 13.2f, 15);
    icon_polyline(pen, kVideoLens, 0.6f);
}

void camera(const IconPen& pen) {
    icon_closed_outline(pen, kCameraBody, 1.4f);
    icon_ring(pen, 10, 11.3f, 2.8f);
}

void music(const IconPen& pen) {
    icon_ring(pen, 5.2f, 14.6f, 2.3f);
    icon_ring(pen, 14.6f, 13, 2.3f);
    icon_polyline(pen, kMusicStemsAndBeam);
}

// Microphone, headphones and speaker share one height of about 14.5 units.
void microphone_stand(const IconPen& pen) {
    icon_line(pen, 10, 15, 10, 17.2f);
    icon_line(pen, 7.4f, 17.2f, 12.6f, 17.2f);
}

void microphone(const IconPen& pen) {
    icon_rect_stroke_middle(pen, 7.4f, 2.6f, 12.6f, 11.8f, 2.6f);
    icon_arc(pen, 10, 9.4f, 5.6f, 0, kPi, 12);
    microphone_stand(pen);
}

// The microphone cut 2.2 units either side of the shared slash: of the capsule only its top and right side
// stay, the holder's arc is cut in two.
void microphone_off(const IconPen& pen) {
    IconPoints capsule;
    icon_circle_points(capsule, {10, 5.2f}, 2.6f, 3.45f, (2.0f * kPi - 3.45f) / 8.0f, 0, 8);
    capsule.push({12.6f, 9.2f});
    icon_polyline(pen, capsule);
    icon_arc(pen, 10, 9.4f, 5.6f, 0, 0.464f, 8);
    icon_arc(pen, 10, 9.4f, 5.6f, 1.274f, kPi, 10);
    microphone_stand(pen);
    icon_line(pen, 3.4f, 3.4f, 16.6f, 16.6f);
}

void headphones(const IconPen& pen) {
    icon_arc(pen, 10, 10.6f, 7, kPi, 2.0f * kPi, 16);
    icon_rect_stroke_middle(pen, 3, 10.8f, 6.6f, 17, 1.4f);
    icon_rect_stroke_middle(pen, 13.4f, 10.8f, 17, 17, 1.4f);
}

void speaker(const IconPen& pen) {
    icon_rect_stroke(pen, 4.2f, 2.4f, 15.8f, 17.6f);
    icon_ring(pen, 10, 11.8f, 2.1f);
    icon_dot(pen, 10, 6.2f, 0.9f);
}

}  // namespace

bool try_paint_icons_5(IconId icon, const IconPen& pen) {
    switch (icon) {
        case IconId::SlidersVertical: sliders_vertical(pen); return true;
        case IconId::SlidersHorizontal: sliders_horizontal(pen); return true;
        case IconId::Waveform: waveform(pen); return true;
        case IconId::LevelBars: level_bars(pen); return true;
        case IconId::Play: icon_filled_polygon(pen, kPlay, kTransportRadius); return true;
        case IconId::Pause: pause(pen); return true;
        case IconId::Stop: icon_filled_rect(pen, 4.8f, 4.8f, 15.2f, 15.2f, kTransportRadius); return true;
        case IconId::Record: icon_dot(pen, 10, 10, 5.8f); return true;
        case IconId::SkipBack: skip(pen, false); return true;
        case IconId::SkipForward: skip(pen, true); return true;
        case IconId::Rewind:
            icon_filled_polygon(pen, kRewindFirst, kTransportRadius);
            icon_filled_polygon(pen, kRewindSecond, kTransportRadius);
            return true;
        case IconId::FastForward:
            icon_filled_polygon(pen, kFastForwardFirst, kTransportRadius);
            icon_filled_polygon(pen, kFastForwardSecond, kTransportRadius);
            return true;
        case IconId::Repeat: repeat(pen); return true;
        case IconId::RepeatOne:
            repeat(pen);
            icon_polyline(pen, kRepeatOne);
            return true;
        case IconId::Shuffle: shuffle(pen); return true;
        case IconId::Music: music(pen); return true;
        case IconId::VolumeHigh: volume(pen, 2); return true;
        case IconId::VolumeLow: volume(pen, 1); return true;
        case IconId::VolumeMute: volume_mute(pen); return true;
        case IconId::Microphone: microphone(pen); return true;
        case IconId::MicrophoneOff: microphone_off(pen); return true;
        case IconId::Headphones: headphones(pen); return true;
        case IconId::Speaker: speaker(pen); return true;
        case IconId::Piano: piano(pen); return true;
        case IconId::Metronome: metronome(pen); return true;
        case IconId::FrameArrowPlus: frame_arrow_plus(pen); return true;
        case IconId::TuningFork: tuning_fork(pen); return true;
        case IconId::MidiPort: midi_port(pen); return true;
        case IconId::Pipette: pipette(pen); return true;
        case IconId::Video: video(pen); return true;
        case IconId::Camera: camera(pen); return true;
        default: return false;
    }
}

}  // namespace veltrane::ui_kit
