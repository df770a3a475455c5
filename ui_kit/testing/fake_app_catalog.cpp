/*
 * Assembles a text catalogue from two compile-time tables, English rows as the base and German as
 * the one translated table. The tables have static storage, so they exist for the whole run of the
 * program.
 */
#include "ui_kit/testing/fake_app_catalog.h"

#include <array>

namespace veltrane::ui_kit::testing {
namespace {

// English texts keyed by themselves.
#define ROW(text) CatalogRow{text, text}
// The macro writes each text once for both key and value, so the two cannot differ. The array's
// length is deduced from the rows.
constexpr std::array kEnglish = {
    ROW("Keyboard shortcuts"), ROW("Clear list"),    ROW("Recent projects"), ROW("Adjust level"),
    ROW("Listen"),             ROW("View"),          ROW("New project"),     ROW("Open project…"),
    ROW("Save project"),       ROW("Export…"),       ROW("Quit"),            ROW("Undo"),
    ROW("Redo"),               ROW("Copy settings"), ROW("Paste settings"),  ROW("Raise ceiling"),
    ROW("Reset chain"),        ROW("Stereo"),        ROW("Mono"),            ROW("Sides"),
    ROW("Delta"),              ROW("Zoom in"),       ROW("Zoom out"),        ROW("Show meters"),
    ROW("Full screen"),        ROW("Favorites"),     ROW("Rename"),          ROW("Overwrite"),
    ROW("Delete"),
};
#undef ROW

// The first member has to repeat the English key exactly, including the single character "…"; only
// the German side puts a space before it. Rows such as "Stereo" read the same in both languages
// but are listed all the same, because the row counts must agree.
constexpr std::array kGerman = {
    CatalogRow{"Keyboard shortcuts", "Tastenkürzel"},
    CatalogRow{"Clear list", "Liste leeren"},
    CatalogRow{"Recent projects", "Zuletzt geöffnet"},
    CatalogRow{"Adjust level", "Pegel anpassen"},
    CatalogRow{"Listen", "Abhören"},
    CatalogRow{"View", "Ansicht"},
    CatalogRow{"New project", "Neues Projekt"},
    CatalogRow{"Open project…", "Projekt öffnen …"},
    CatalogRow{"Save project", "Projekt speichern"},
    CatalogRow{"Export…", "Exportieren …"},
    CatalogRow{"Quit", "Beenden"},
    CatalogRow{"Undo", "Rückgängig"},
    CatalogRow{"Redo", "Wiederholen"},
    CatalogRow{"Copy settings", "Einstellungen kopieren"},
    CatalogRow{"Paste settings", "Einstellungen einfügen"},
    CatalogRow{"Raise ceiling", "Obergrenze anheben"},
    CatalogRow{"Reset chain", "Kette zurücksetzen"},
    CatalogRow{"Stereo", "Stereo"},
    CatalogRow{"Mono", "Mono"},
    CatalogRow{"Sides", "Seiten"},
    CatalogRow{"Delta", "Delta"},
    CatalogRow{"Zoom in", "Vergrößern"},
    CatalogRow{"Zoom out", "Verkleinern"},
    CatalogRow{"Show meters", "Messanzeigen zeigen"},
    CatalogRow{"Full screen", "Vollbild"},
    CatalogRow{"Favorites", "Favoriten"},
    CatalogRow{"Rename", "Umbenennen"},
    CatalogRow{"Overwrite", "Überschreiben"},
    CatalogRow{"Delete", "Löschen"},
};
// Compares the number of rows and not their keys, so a changed English text must be changed by
// hand in the German row too.
static_assert(kGerman.size() == kEnglish.size(), "every fake text has its German row");

// A further language needs its own row array and an entry here.
constexpr std::array kTables = {CatalogTable{language::German, kGerman}};

}  // namespace

TextCatalog fake_app_catalog(LanguageCode active) { return {kEnglish, kTables, active}; }

}  // namespace veltrane::ui_kit::testing
