#pragma once
// The data-file container: a uint32 little-endian payload length followed by a zlib stream
// of the payload written at the best compression level. Unpacking refuses declared lengths
// above MaxContainerPayload and streams that do not inflate to exactly the declared length.
#include <cstddef>
#include <cstdint>
#include <vector>
#include <string>

#include "base/PayloadLimits.h"

class TMemoryStream;

// Unpack in place: the stream's whole content becomes the payload; position is left at 0.
// Throws EF10DataError; the stream is unchanged when it throws.
void DecompressMemStream(TMemoryStream& Stream);
// Unpack the whole of Source (whatever its position) and append the payload to Dest at its position.
void DecompressStream(const TMemoryStream& Source, TMemoryStream& Dest);
// Pack in place at level 9; position is left at the end.
void CompressMemStream(TMemoryStream& Stream);
// Pack the whole of Source and append the container to Dest at its position.
void CompressStream(const TMemoryStream& Source, TMemoryStream& Dest);

// Convenience for callers that hold plain byte vectors; both throw EF10DataError.
std::vector<uint8_t> UnpackContainer(const uint8_t* Data, size_t Size);
std::vector<uint8_t> PackContainer(const uint8_t* Data, size_t Size);
// Loads a container file and unpacks it; false when the file is missing or damaged.
bool LoadPackedFile(const std::string& FileName, TMemoryStream& Payload);
// Packs the payload and writes the file atomically; false on any failure.
bool SavePackedFile(const std::string& FileName, const TMemoryStream& Payload);

// The check a download passes before it may replace a saved file of a known family: the bytes
// are a container that unpacks (within the container cap) and whose header names Group/Kind.
bool IsDownloadOfFamily(const uint8_t* Data, size_t Size, uint8_t Group, uint8_t Kind);
// Inflates a container without keeping its payload: true when it unpacks to exactly its declared
// length (within the container cap); the first header bytes of the payload go to Header (count in
// HeaderBytes). Memory stays a few tens of kilobytes whatever the declared length.
bool ProbeContainer(const uint8_t* Data, size_t Size, uint8_t (&Header)[11], size_t& HeaderBytes);
// The probed header names Group/Kind (and is whole).
bool IsHeaderOfFamily(const uint8_t (&Header)[11], size_t HeaderBytes, uint8_t Group, uint8_t Kind);
