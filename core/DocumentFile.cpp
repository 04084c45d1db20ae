#include "core/DocumentFile.h"

#include "core/Varnel.h"
#include "core/WaveHeader.h"
#include "platform/Failure.h"
#include "platform/FileArchive.h"

namespace varnel {

bool ReadDocument(CVarnel& record, const std::string& path) {
    FileArchive archive(path, FileArchive::Mode::Load);
    if (archive.length() == 0) return false;
    record.Serialize(archive);
    return true;
}

void WriteDocument(CVarnel& record, const std::string& path) {
    FileArchive archive(path, FileArchive::Mode::Store);
    try {
        record.Serialize(archive);
    } catch (const Failure& failure) {
        // The record's own cause is told with the path, as the file's causes are.
        if (failure.detail() != kDocumentTooLarge) throw;
        throw Failure(failure.what(), failure.kind(), path + ": " + failure.detail());
    }
    archive.close();
}

}  // namespace varnel
