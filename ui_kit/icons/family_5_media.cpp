// Family 5: audio and media: faders, waveform and level bars, transport, repeat and shuffle, music, volume,
// microphone, headphones, speaker, piano, metronome, tuning fork, socket, pipette, video and photo cameras.

#include <numbers>

#include "ui_kit/icons/icon_families.h"
#include "ui_kit/icons/icon_primitives.h"

namespace veltrane::ui_kit {
namespace {

using P = toolkit::Vec2;
constexpr float kPi = std::numbers::pi_v<float>;

// The transport glyphs are solid, centred on one line, with one corner rounding; play and pause are 12
// units tall, the stop square a little less, as a square looks larger than a triangle of its height.
constexpr float kTransportTop = 4;
constexpr float kTransportBottom = 16;
constexpr float kTransportRadius = 1.2f;
constexpr P kPlay[] = {{6.6f, kTransportTop}, {16.2f, 10}, {6.6f, kTransportBottom}};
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

void music(const IconPen& pen) {
    icon_ring(pen, 5.2f, 14.6f, 2.3f);
    icon_ring(pen, 14.6f, 13, 2.3f);
    icon_polyline(pen, kMusicStemsAndBeam);
}

// Microphone, headphones and speaker share one height of about 14.5 units.
void microphone(const IconPen& pen) {
    icon_rect_stroke_middle(pen, 7.4f, 2.6f, 12.6f, 11.8f, 2.6f);
    icon_arc(pen, 10, 9.4f, 5.6f, 0, kPi, 12);
    icon_line(pen, 10, 15, 10, 17.2f);
    icon_line(pen, 7.4f, 17.2f, 12.6f, 17.2f);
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
        case IconId::Music: music(pen); return true;
        case IconId::Microphone: microphone(pen); return true;
        case IconId::Headphones: headphones(pen); return true;
        case IconId::Speaker: speaker(pen); return true;
        default: return icon_in_range(icon, IconId::SlidersVertical, IconId::Camera);
    }
}

}  // namespace veltrane::ui_kit
