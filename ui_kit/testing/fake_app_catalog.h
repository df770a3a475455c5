#pragma once
// A stand-in for the application's catalogue (keys are the English texts) with a German table, holding
// the texts the fake menus show.

#include "ui_kit/i18n/text_catalog.h"

namespace veltrane::ui_kit::testing {

TextCatalog fake_app_catalog(LanguageCode active);

}  // namespace veltrane::ui_kit::testing
