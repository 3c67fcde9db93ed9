#pragma once
// How the programs' heap treats large freed blocks. By default the C library returns the freed top
// of the heap to the system as soon as more than about twice the largest block seen lies free
// there, and hands blocks above a changing size straight from the system. Reading a market table
// frees and takes several megabytes at once (packed file, unpacked payload, the table's entries),
// so every read then gets fresh pages from the system and pays a page fault for each 4 KiB of them:
// reading 10,000 funds of the returns table took three times as long as its bare unpack.
//
// KeepFreedMemoryForReuse keeps up to 32 MiB of freed memory for the next reads and serves blocks
// below 16 MiB from the heap, so tables read again and again reuse the same pages.
// The first read pays for fresh pages all the same: a 10,000-fund table touches some 6,000 of
// them, and on a virtual machine each fault costs microseconds (two thirds of a first market page's
// time went to them). So the heap also takes its first 64 MiB at once and asks the system to back
// them with huge pages (2 MiB, one fault instead of 512) where it offers them on request
// (transparent huge pages set to "madvise" or "always"); elsewhere the request is ignored.
// Call it once, first thing in main, before threads start; a no-op outside the GNU C library.
void KeepFreedMemoryForReuse();
