#pragma once
// The dialog texts' rows, generated at build time from ui_kit/i18n/dialog_texts/ by
// tools/make_catalog_tables.py. Use dialog_texts() rather than these directly.

#include <span>

#include "ui_kit/i18n/text_catalog.h"

namespace veltrane::ui_kit {

// The English base rows, in entry order.
std::span<const CatalogRow> dialog_base_rows();
// One table per translation, codes 1 on in order, each with the base's keys in the base's order.
std::span<const CatalogTable> dialog_language_tables();

}  // namespace veltrane::ui_kit
