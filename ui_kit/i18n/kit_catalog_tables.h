#pragma once
// The kit catalogue's rows, generated at build time from ui_kit/i18n/kit_texts/ by
// tools/make_catalog_tables.py. Use kit_catalog() rather than these directly.

#include <span>

#include "ui_kit/i18n/text_catalog.h"

namespace veltrane::ui_kit {

// The English base rows, in table order.
std::span<const CatalogRow> kit_base_rows();
// One table per translation, codes 1 on in order, each with the base's keys in the base's order.
std::span<const CatalogTable> kit_language_tables();

}  // namespace veltrane::ui_kit
