#pragma once
// The application catalogue's rows, generated at build time from app/text/app_texts/ by
// tools/make_catalog_tables.py. Use app_catalog() rather than these directly.

#include <span>

#include "ui_kit/i18n/text_catalog.h"

namespace veltrane {

// The English base rows, in table order; each key is its own text.
std::span<const ui_kit::CatalogRow> app_base_rows();
// One table per translation, codes 1 on in order, each with the base's keys in the base's order.
std::span<const ui_kit::CatalogTable> app_language_tables();

}  // namespace veltrane
