// The part of a drop that counts: only its first file is ever opened.
#pragma once

// Copies into out, with a terminating zero, the leading lines of text
// (length bytes, a text/uri-list or a list of paths) up to and including
// the first line that names something (neither empty nor a '#' comment);
// the lines after it are never looked at, so that a list of thousands of
// files costs no more than one. Returns the bytes copied (0 when there is
// no such line), or -1 when they do not fit outSize. Called by the FLTK
// backend before it decodes a drop.
int KeepFirstDropEntry(const char *text, int length, char *out, int outSize);
