// The HarfBuzz functions the text shaper calls, forwarded to the library in the module's private namespace:
// the module links no HarfBuzz of its own (no static archive exists), and the host's copy, of whatever
// version, never serves it.
#include <hb.h>

#include "plugin/outside/private_namespace.h"

namespace {
constexpr const char* kHarfBuzz = "libharfbuzz.so.0";
}  // namespace

VELTRANE_PRIVATE_FORWARD(kHarfBuzz, hb_blob_t*, hb_blob_create,
                         (const char* data, unsigned int length, hb_memory_mode_t mode, void* user_data,
                          hb_destroy_func_t destroy),
                         (data, length, mode, user_data, destroy))
VELTRANE_PRIVATE_FORWARD(kHarfBuzz, void, hb_blob_destroy, (hb_blob_t * blob), (blob))
VELTRANE_PRIVATE_FORWARD(kHarfBuzz, hb_face_t*, hb_face_create, (hb_blob_t * blob, unsigned int index), (blob, index))
VELTRANE_PRIVATE_FORWARD(kHarfBuzz, void, hb_face_destroy, (hb_face_t * face), (face))
VELTRANE_PRIVATE_FORWARD(kHarfBuzz, hb_font_t*, hb_font_create, (hb_face_t * face), (face))
VELTRANE_PRIVATE_FORWARD(kHarfBuzz, void, hb_font_destroy, (hb_font_t * font), (font))
VELTRANE_PRIVATE_FORWARD(kHarfBuzz, void, hb_font_get_scale, (hb_font_t * font, int* x_scale, int* y_scale),
                         (font, x_scale, y_scale))
VELTRANE_PRIVATE_FORWARD(kHarfBuzz, void, hb_font_set_variations,
                         (hb_font_t * font, const hb_variation_t* variations, unsigned int variations_length),
                         (font, variations, variations_length))
VELTRANE_PRIVATE_FORWARD(kHarfBuzz, hb_buffer_t*, hb_buffer_create, (void), ())
VELTRANE_PRIVATE_FORWARD(kHarfBuzz, void, hb_buffer_destroy, (hb_buffer_t * buffer), (buffer))
VELTRANE_PRIVATE_FORWARD(kHarfBuzz, hb_bool_t, hb_buffer_allocation_successful, (hb_buffer_t * buffer), (buffer))
VELTRANE_PRIVATE_FORWARD(kHarfBuzz, void, hb_buffer_clear_contents, (hb_buffer_t * buffer), (buffer))
VELTRANE_PRIVATE_FORWARD(kHarfBuzz, void, hb_buffer_set_cluster_level,
                         (hb_buffer_t * buffer, hb_buffer_cluster_level_t cluster_level), (buffer, cluster_level))
VELTRANE_PRIVATE_FORWARD(kHarfBuzz, void, hb_buffer_set_segment_properties,
                         (hb_buffer_t * buffer, const hb_segment_properties_t* props), (buffer, props))
VELTRANE_PRIVATE_FORWARD(kHarfBuzz, void, hb_buffer_add_utf32,
                         (hb_buffer_t * buffer, const uint32_t* text, int text_length, unsigned int item_offset,
                          int item_length),
                         (buffer, text, text_length, item_offset, item_length))
VELTRANE_PRIVATE_FORWARD(kHarfBuzz, hb_glyph_info_t*, hb_buffer_get_glyph_infos,
                         (hb_buffer_t * buffer, unsigned int* length), (buffer, length))
VELTRANE_PRIVATE_FORWARD(kHarfBuzz, hb_glyph_position_t*, hb_buffer_get_glyph_positions,
                         (hb_buffer_t * buffer, unsigned int* length), (buffer, length))
VELTRANE_PRIVATE_FORWARD(kHarfBuzz, void, hb_shape,
                         (hb_font_t * font, hb_buffer_t* buffer, const hb_feature_t* features,
                          unsigned int num_features),
                         (font, buffer, features, num_features))
VELTRANE_PRIVATE_FORWARD(kHarfBuzz, hb_unicode_funcs_t*, hb_unicode_funcs_get_default, (void), ())
VELTRANE_PRIVATE_FORWARD(kHarfBuzz, hb_script_t, hb_unicode_script,
                         (hb_unicode_funcs_t * ufuncs, hb_codepoint_t unicode), (ufuncs, unicode))
