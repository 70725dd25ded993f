// Shared body of the fuzz targets that read a form description into a fresh form and write the
// form back: the libraries the text names must have registered their classes first.
#pragma once

#include "platform/classes/form_reader.h"
#include "platform/classes/form_writer.h"
#include "platform/forms/custom_form.h"
#include "platform/rtl/exceptions.h"

#include <cstddef>
#include <cstdint>
#include <string_view>

inline void ReadAndWriteBackForm(const std::uint8_t* data, std::size_t size)
{
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    auto* form = new TForm(nullptr);
    try {
        ReadComponentText(form, text);
        WriteComponentText(form);
    } catch (const Exception&) {
        // Rejecting bad text with the reader's own exception is the expected outcome.
    }
    delete form;
}
