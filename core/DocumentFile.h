#pragma once
// Opening and saving a document file, as both front ends do it.
#include <string>

class CVarnel;

namespace varnel {

// Reads the file into the record. A file of length 0 is not read at all: the record
// stays as it was (an empty document), and armed reading modes stay armed. Throws
// Failure on any fault; a WAV read that fails leaves the record's content as it was,
// and the caller discards the record (the document does not open). Returns false for
// a file of length 0.
bool ReadDocument(CVarnel& record, const std::string& path);

// Writes the record to the file (an empty record gives an empty file). The file is
// replaced only once the whole document has been written; a failed save throws
// Failure("Failed to save document.") and leaves the previous file in place.
void WriteDocument(CVarnel& record, const std::string& path);

}  // namespace varnel
