#pragma once
// The update window's rows, generated at build time from update/ui/update_texts/ by
// tools/make_catalog_tables.py. Use update_dialog_texts() rather than these directly.

#include <span>

#include "ui_kit/i18n/text_catalog.h"

namespace veltrane::update {

// The English base rows, in entry order.
std::span<const ui_kit::CatalogRow> update_base_rows();
// One table per translation, codes 1 on in order, each with the base's keys in the base's order.
std::span<const ui_kit::CatalogTable> update_language_tables();

}  // namespace veltrane::update
