/*
 * Draws four columns side by side, one per function, all called from draw_frames_page in every
 * frame. The language is read there once and handed on as a Texts value, which picks between the
 * two strings written at each call. Each function opens its own column and uses small lambdas for
 * what its samples have in common, so the calls state only the differences. No state is kept here
 * between frames; the samples are told apart by the ids they pass, which have to differ even where
 * the titles are the same.
 */
#include "tools/kit_gallery/frames_page.h"

#include <string>

#include "toolkit/ui/label.h"
#include "toolkit/ui/ui.h"
#include "tools/kit_gallery/page_columns.h"
#include "ui_kit/components/callout.h"
#include "ui_kit/components/card/card.h"
#include "ui_kit/components/disclosure.h"
#include "ui_kit/components/icon_button.h"
#include "ui_kit/components/progress_bar.h"
#include "ui_kit/i18n/kit_catalog.h"
#include "ui_kit/i18n/language_choice.h"
#include "ui_kit/theme/theme_lookup.h"

namespace veltrane::tools {
namespace {

using namespace toolkit;
using ui_kit::CalloutKind;
using ui_kit::IconId;

// The sample text in the page's language: German when it is German, else English.
struct Texts {
    bool german = false;
    // The result is an owned string, so it may outlive the arguments. The chosen pointer must not
    // be null, which is why callouts tests its optional action before calling this.
    std::string operator()(const char* english, const char* deutsch) const { return german ? deutsch : english; }
};


void disclosures(Context& ctx, const Texts& tr) {
    Ui ui = page_column(ctx, "gallery.disclosures", 16, 290, 12, 888);
    // All the disclosures in the column get this one body, so the samples differ in their frame
    // and header alone.
    const ui_kit::DisclosureContent body = [&](Ui& inner) {
        Label(tr("Decoder: FLAC stream ended 2,048 frames early at 00:03:41.", "Decoder: FLAC-Strom endete 2.048 Frames zu früh bei 00:03:41."))
            .wrapped(true)
            .sized(12.0f)
            .show(inner);
    };
    // Three of the four sections have the same title, so each call passes an id of its own. The
    // icon flag also brings the text on the right; the two are shown together or not at all.
    const auto section = [&](const char* id, const std::string& title, bool boxed, bool open, bool icon) {
        ui_kit::DisclosureOptions o;
        o.title = title;
        o.id = WidgetId::from_text(id);
        o.boxed = boxed;
        o.default_open = open;
        if (icon) o.icon = IconId::SlidersHorizontal;
        if (icon) o.right_text = tr("4 stages", "4 Stufen");
        ui_kit::show_disclosure(ui, o, body);
        ui.add_space(8);
    };
    page_caption(ui, "Boxed, open, with icon and right text");
    section("boxed-open", tr("Processing chain", "Bearbeitungskette"), true, true, true);
    page_caption(ui, "Boxed, closed");
    section("boxed-closed", tr("Processing chain", "Bearbeitungskette"), true, false, true);
    page_caption(ui, "Plain, open");
    section("plain-open", tr("Advanced options", "Erweiterte Optionen"), false, true, false);
    page_caption(ui, "Plain, closed, with icon and right text");
    section("plain-closed", tr("Processing chain", "Bearbeitungskette"), false, false, true);
    page_caption(ui, "Technical details");
    ui_kit::show_tech_disclosure(ui, WidgetId::from_text("gallery.error"), tr("Technical details", "Technische Details"), true, body);
    ui.add_space(8);
    // The caption is drawn through the same Ui after disable(), so it is disabled along with the
    // disclosure.
    ui.scope([&](Ui& off) {
        off.disable();
        page_caption(off, "Disabled");
        ui_kit::DisclosureOptions o;
        o.title = tr("Processing chain", "Bearbeitungskette");
        o.id = WidgetId::from_text("disabled");
        o.boxed = true;
        ui_kit::show_disclosure(off, o, body);
    });
}

void callouts(Context& ctx, const Texts& tr) {
    Ui ui = page_column(ctx, "gallery.callouts", 326, 360, 12, 888);
    // Keeps the horizontal spacing and sets the vertical one to 8, so the samples need no
    // add_space between them as the disclosures do.
    ui.set_item_spacing({ui.item_spacing().x, 8.0f});
    // Looked up for the active language itself, whereas tr falls back to English for everything
    // but German.
    const std::string dismiss(ui_kit::translate_kit_key(ui_kit::active_language(ctx), "notification.dismiss"));
    // In each pair, index 0 is English and 1 is German. A missing message is an empty string and a
    // missing action is null; show tests the English half alone, so a pair has to be given or left
    // out as a whole.
    struct Sample {
        CalloutKind kind;
        const char* title[2];
        const char* message[2];
        const char* action[2];
        bool dismissible;
    };
    const Sample samples[] = {
        {CalloutKind::Neutral, {"Checked 2 minutes ago", "Vor 2 Minuten geprüft"}, {"", ""}, {nullptr, nullptr}, false},
        {CalloutKind::Info, {"A new version is available", "Eine neue Version ist verfügbar"},
         {"Veltrane 2.4 adds a mono fold-down lane.", "Veltrane 2.4 bringt eine Mono-Spur mit."}, {"Download", "Laden"}, true},
        {CalloutKind::Success, {"Update installed", "Update installiert"},
         {"Restart Veltrane to use the new version.", "Starten Sie Veltrane neu, um die neue Version zu nutzen."},
         {nullptr, nullptr}, true},
        {CalloutKind::Warning, {"Download incomplete", "Download unvollständig"},
         {"The connection dropped at 62 %.", "Die Verbindung brach bei 62 % ab."}, {"Resume download", "Download fortsetzen"}, false},
        {CalloutKind::Danger, {"Signature check failed", "Signaturprüfung fehlgeschlagen"},
         {"The installer was not opened.", "Das Installationsprogramm wurde nicht geöffnet."}, {"Retry", "Wiederholen"}, true},
    };
    const auto show = [&](Ui& region, const Sample& s, int index, bool narrow) {
        ui_kit::CalloutOptions o;
        o.kind = s.kind;
        o.title = tr(s.title[0], s.title[1]);
        if (*s.message[0]) o.message = tr(s.message[0], s.message[1]);
        if (s.action[0]) o.action_label = tr(s.action[0], s.action[1]);
        o.dismissible = s.dismissible;
        o.dismiss_label = dismiss;
        // The arrangement and the index together make the id. Sample 3 appears twice as "wide", so
        // its 300 point version passes 13 to stay distinct from the 3 of the loop.
        o.id = WidgetId::from_text(narrow ? "narrow" : "wide").child_number(index);
        ui_kit::show_callout(region, o);
    };
    page_caption(ui, "Wide: the five kinds, with and without action and dismiss");
    // The bound is the length of samples and has to change with it.
    for (int i = 0; i < 5; ++i) show(ui, samples[i], i, false);
    page_caption(ui, "Wide, 300 points: the action on its own row");
    ui.scope([&](Ui& slim) {
        slim.set_max_width(300);
        show(slim, samples[3], 13, false);
    });
    page_caption(ui, "Narrow (110 points)");
    ui.horizontal([&](Ui& row) {
        row.set_item_spacing({8.0f, 0.0f});
        // Samples 1 and 4 have both an action and a dismiss button, sample 2 a dismiss button
        // only. Three cells of 110 and two gaps of 8 take 346 points, within the column's 360.
        for (const int i : {1, 4, 2}) {
            row.allocate_ui_with_layout({110.0f, 0.0f}, Layout::top_down(), [&](Ui& cell) {
                cell.set_max_width(110);
                show(cell, samples[i], i, true);
            });
        }
    });
}

void cards(Context& ctx, const Texts& tr) {
    Ui ui = page_column(ctx, "gallery.cards", 706, 280, 12, 888);
    ui.set_item_spacing({ui.item_spacing().x, 10.0f});
    const auto text = [&](const std::string& t) {
        // The text is captured by copy, so the returned body does not depend on the string passed
        // in.
        return [t](Ui& inner) { Label(t).wrapped(true).sized(12.0f).show(inner); };
    };
    const std::string body = tr("Loudness −14 LUFS, true peak −1.0 dBTP", "Lautheit −14 LUFS, True Peak −1,0 dBTP");
    const auto card = [&](const char* name, ui_kit::CardOptions o) {
        page_caption(ui, name);
        ui_kit::show_card(ui, o, {}, true, text(body));
    };
    // The samples build on one another by copy: raised and bordered both start from flat, and
    // selected starts from bordered, so it keeps the border and title. The id is copied too and
    // must be set anew each time, or two cards would share one.
    ui_kit::CardOptions flat;
    flat.id = 1;
    card("Flat", flat);
    ui_kit::CardOptions raised = flat;
    raised.id = 2;
    raised.raised = true;
    card("Raised", raised);
    ui_kit::CardOptions bordered = flat;
    bordered.id = 3;
    bordered.bordered = true;
    bordered.title = tr("Reference track", "Referenztitel");
    card("Bordered, with a title", bordered);
    ui_kit::CardOptions selected = bordered;
    selected.id = 4;
    selected.selected = true;
    selected.subtitle = tr("Matched to the mix", "An die Mischung angeglichen");
    card("Selected", selected);

    page_caption(ui, "Interactive: icon header, subtitle, trailing button, outline");
    ui_kit::CardOptions live;
    live.id = 5;
    live.interactive = true;
    live.raised = true;
    live.icon = IconId::Waveform;
    live.title = tr("Warm master", "Warmes Master");
    live.subtitle = tr("Tone, dynamics and limiter", "Klang, Dynamik und Limiter");
    live.outline = Color32::from_rgb(250, 120, 108);
    live.padding = ui_kit::CardPadding::Large;
    ui_kit::show_card(ui, live, [&](Ui& end) { ui_kit::icon_button(end, {.label = "More", .glyph = IconId::MoreHorizontal}); },
                      true, text(body));
    page_caption(ui, "In a row: as wide as their content");
    ui.horizontal([&](Ui& row) {
        // The number serves as the id and picks the variant: 6 is the plain card "A", 7 the
        // selected card "B".
        for (const uint64_t id : {6, 7}) {
            ui_kit::CardOptions small;
            small.id = id;
            small.bordered = true;
            small.padding = ui_kit::CardPadding::Small;
            small.selected = id == 7;
            // The fourth argument is false here and true for the cards above; this is what leaves
            // a card as wide as its content, so that two fit in one row.
            ui_kit::show_card(row, small, {}, false, [&](Ui& inner) { Label(id == 6 ? "A" : "B").show(inner); });
        }
    });
}

void progress_bars(Context& ctx, const Texts& tr) {
    Ui ui = page_column(ctx, "gallery.progress", 1006, 278, 12, 888);
    const ui_kit::KitTheme theme = ui_kit::theme_for_ui(ui);
    const ui_kit::ProgressBarColours colours{theme.text, theme.text_muted, theme.accent};
    const auto bar = [&](const char* id, ui_kit::ProgressBarSpec spec) {
        ui_kit::progress_bar_body(ui, spec, colours, WidgetId::from_text(id), theme);
        ui.add_space(10);
    };
    for (const float f : {0.0f, 0.02f, 0.5f, 1.0f}) {
        ui_kit::ProgressBarSpec s;
        s.caption = tr("Downloading update", "Update wird geladen");
        s.fraction = f;
        s.show_percent = true;
        // to_string writes six decimals, so 0.02 gives "fraction0.020000" and the four ids differ.
        // The temporary string lives until the call returns, which keeps c_str() valid.
        bar(("fraction" + std::to_string(f)).c_str(), s);
    }
    ui_kit::ProgressBarSpec sweeping;
    sweeping.caption = tr("Checking for updates", "Suche nach Updates");
    sweeping.indeterminate = true;
    sweeping.show_percent = true;
    bar("sweep", sweeping);
    ui_kit::ProgressBarSpec value;
    value.caption = tr("Installing the new version of Veltrane", "Die neue Version von Veltrane wird installiert");
    value.value_text = tr("18.4 of 42.0 MB", "18,4 von 42,0 MB");
    // Matches the text above it: 18.4 / 42.0 is about 0.44. The two are set separately, so a
    // change to one needs the other.
    value.fraction = 0.44f;
    value.height = 8.0f;
    bar("value", value);
    ui_kit::ProgressBarSpec bare;
    bare.fraction = 0.7f;
    bar("bare", bare);
    ui.scope([&](Ui& off) {
        off.disable();
        // Still indeterminate, as it is copied from sweeping. It calls progress_bar_body directly
        // because the bar lambda draws into ui, which is not disabled.
        ui_kit::ProgressBarSpec stopped = sweeping;
        stopped.caption = tr("Paused", "Angehalten");
        ui_kit::progress_bar_body(off, stopped, colours, WidgetId::from_text("off"), theme);
    });
}

}  // namespace

void draw_frames_page(Context& ctx, const Painter&, const GalleryResources&) {
    const Texts tr{ui_kit::active_language(ctx) == ui_kit::language::German};
    disclosures(ctx, tr);
    callouts(ctx, tr);
    cards(ctx, tr);
    progress_bars(ctx, tr);
}

}  // namespace veltrane::tools
