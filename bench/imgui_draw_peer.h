#pragma once
// The tessellation benchmark's peer: Dear ImGui's draw list (Debian's libimgui-dev, never linked into the
// product) drawing the equivalent of our shapes, anti-aliased, in physical pixels. Both sides make plain
// geometry: the peer's textured thin lines (a trick that needs its font atlas's baked line texture) are
// off, and its circles are held to our curve tolerance (a quarter of a pixel), so neither side buys speed
// with coarser curves. Shapes it cannot draw (blurred shadows, corners of different radii) are skipped.

#include <imgui.h>
#include <imgui_internal.h>

#include <variant>
#include <vector>

#include "toolkit/paint/layers.h"

namespace veltrane::bench {

class ImGuiDrawPeer {
public:
    explicit ImGuiDrawPeer(float pixels_per_point) : ppp_(pixels_per_point) {
        context_ = ImGui::CreateContext();
        ImGuiIO& io = ImGui::GetIO();
        io.IniFilename = nullptr;  // no imgui.ini left in the working folder
        io.DisplaySize = {4096.0f, 4096.0f};
        io.DeltaTime = 1.0f / 60.0f;
        io.BackendFlags |= ImGuiBackendFlags_RendererHasVtxOffset;  // meshes past 65,536 vertices
        unsigned char* pixels = nullptr;
        int width = 0, height = 0;
        io.Fonts->GetTexDataAsRGBA32(&pixels, &width, &height);
        ImGui::GetStyle().CircleTessellationMaxError = 0.25f;
        ImGui::NewFrame();
        ImDrawListSharedData* shared = ImGui::GetDrawListSharedData();
        shared->InitialFlags =
            ImDrawListFlags_AntiAliasedLines | ImDrawListFlags_AntiAliasedFill | ImDrawListFlags_AllowVtxOffset;
        list_ = IM_NEW(ImDrawList)(shared);
    }
    ~ImGuiDrawPeer() {
        IM_DELETE(list_);
        ImGui::EndFrame();
        ImGui::DestroyContext(context_);
    }
    ImGuiDrawPeer(const ImGuiDrawPeer&) = delete;
    ImGuiDrawPeer& operator=(const ImGuiDrawPeer&) = delete;

    // Whether the peer draws the shape as we do.
    static bool can_draw(const toolkit::Shape& shape) {
        if (const auto* rect = std::get_if<toolkit::RectShape>(&shape)) {
            const toolkit::CornerRadius r = rect->radius;
            return r.nw == r.ne && r.nw == r.sw && r.nw == r.se;
        }
        return std::holds_alternative<toolkit::CircleShape>(shape) || std::holds_alternative<toolkit::PathShape>(shape) ||
               std::holds_alternative<toolkit::SegmentShape>(shape);
    }

    // One frame of the shapes (those it can draw); the draw list's buffers are reused from frame to frame.
    const ImDrawList& draw(const std::vector<toolkit::ClippedShape>& shapes) {
        list_->_ResetForNewFrame();
        list_->PushTextureID(ImGui::GetIO().Fonts->TexID);
        list_->PushClipRectFullScreen();
        toolkit::Rect clip{};
        for (const toolkit::ClippedShape& s : shapes) {
            if (!(s.clip_rect == clip)) {
                list_->PopClipRect();
                list_->PushClipRect(px(s.clip_rect.min), px(s.clip_rect.max));
                clip = s.clip_rect;
            }
            std::visit([this](const auto& shape) { draw_shape(shape); }, s.shape);
        }
        return *list_;
    }

private:
    ImVec2 px(toolkit::Vec2 p) const { return {p.x * ppp_, p.y * ppp_}; }
    static ImU32 colour(toolkit::Color32 c) { return c.word(); }  // both 0xAABBGGRR

    void draw_shape(const toolkit::RectShape& s) {
        const float radius = s.radius.nw * ppp_;
        if (!s.fill.is_transparent()) list_->AddRectFilled(px(s.rect.min), px(s.rect.max), colour(s.fill), radius);
        if (s.stroke.is_empty()) return;
        // Our stroke's centre line lies half a width inside, on or outside the edge; the peer strokes half a
        // pixel inside the rectangle it is given.
        const float width = s.stroke.width * ppp_;
        const float centre = s.stroke_kind == toolkit::StrokeKind::Inside   ? -0.5f * width
                             : s.stroke_kind == toolkit::StrokeKind::Middle ? 0.0f
                                                                            : 0.5f * width;
        const float grow = centre + 0.5f;
        const ImVec2 min = px(s.rect.min), max = px(s.rect.max);
        list_->AddRect({min.x - grow, min.y - grow}, {max.x + grow, max.y + grow}, colour(s.stroke.color),
                       radius > 0.0f ? radius + centre : 0.0f, 0, width);
    }
    void draw_shape(const toolkit::CircleShape& s) {
        if (!s.fill.is_transparent()) list_->AddCircleFilled(px(s.center), s.radius * ppp_, colour(s.fill));
        if (!s.stroke.is_empty()) {
            list_->AddCircle(px(s.center), s.radius * ppp_, colour(s.stroke.color), 0, s.stroke.width * ppp_);
        }
    }
    void draw_shape(const toolkit::PathShape& s) {
        points_.clear();
        for (toolkit::Vec2 p : s.points) points_.push_back(px(p));
        list_->AddPolyline(points_.data(), static_cast<int>(points_.size()), colour(s.stroke.color),
                           s.closed ? ImDrawFlags_Closed : 0, s.stroke.width * ppp_);
    }
    void draw_shape(const toolkit::SegmentShape& s) {
        list_->AddLine(px(s.a), px(s.b), colour(s.stroke.color), s.stroke.width * ppp_);
    }
    void draw_shape(const auto&) {}

    float ppp_;
    ImGuiContext* context_ = nullptr;
    ImDrawList* list_ = nullptr;
    std::vector<ImVec2> points_;
};

}  // namespace veltrane::bench
