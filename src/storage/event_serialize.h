// SPDX-License-Identifier: MIT
#pragma once

#include "model/marvend_event.h"
#include "model/marvend_event_list.h"
#include "storage/object_stream.h"

namespace marvend {

/// The serialised forms of items and lists. The model knows nothing of bytes; these functions
/// give it its file form.

/// Writes an item record: 18 bytes of fields, then the text and the working directory. The 8-bit
/// fields are written as their low bytes. False when a text is longer than a string can hold.
bool Serialize(ObjectWriter& writer, const MarvendEvent& item);

/// Reads an item record into `item`, field by field. When `convertOldStart` is set (a file of
/// version "2.0.0"), `m_start` is taken as seconds since 1899-12-31 and moved to the 1970 epoch;
/// no other field is converted. False on failure; the reader holds the error.
bool Serialize(ObjectReader& reader, MarvendEvent& item, bool convertOldStart);

/// Writes the list's data: the item count, then each item as a new object. False when the
/// object table is full (more than 32762 items) or a text is too long.
bool Serialize(ObjectWriter& writer, const MarvendEventList& list);

/// Reads the list's data (count, then one new item object per count) and appends the items, with
/// the identifiers stored in the file, to `list`. Consults fileVersion() for the start-time
/// conversion. False on failure; `list` then holds the items read so far.
bool Serialize(ObjectReader& reader, MarvendEventList& list);

/// The conversion of a "2.0.0" start time: seconds since 1899-12-31 to seconds since 1970-01-01,
/// modulo 2^32.
CalendarTime ConvertOldStartTime(CalendarTime stored);

}  // namespace marvend
