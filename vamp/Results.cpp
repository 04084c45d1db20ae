/*
 * Turns an operation's name and a plugin's parameter values into a result document, and a tree
 * document into export rows. RunToDocument looks the operation up, has CheckedValues complete and
 * check the values, and runs it. A refusal is reported through messages() and comes back as an
 * empty result, while an unknown operation or field name throws Failure.
 */
#include "vamp/Results.h"

#include "core/Varnel.h"
#include "io/ExportTrees.h"
#include "platform/Failure.h"
#include "platform/Services.h"

namespace varnel::vamp {

std::optional<ops::Values> CheckedValues(const ops::Operation& operation, const ops::Values& given,
                                         const CVarnel& input) {
    ops::Values values = ops::Complete(operation, given, input);
    // The check comes after Complete, so it also covers the values the caller left out.
    if (auto refusal = ops::Check(operation, values, input)) {
        messages().refuse(refusal->text);
        return std::nullopt;
    }
    return values;
}

std::unique_ptr<CVarnel> RunToDocument(const std::string& name, const ops::Values& given, CVarnel& input) {
    const ops::Operation* operation = ops::FindOperation(name);
    if (!operation) throw Failure("no operation " + name);
    const std::optional<ops::Values> values = CheckedValues(*operation, given, input);
    if (!values) return nullptr;
    return std::move(ops::Run(*operation, input, *values, input.settings).document);
}

std::unique_ptr<io::ExportTable> TreeRows(const CVarnel& tree, std::uint32_t interval) {
    return io::TreeTable(tree, io::StretchPlace{0, interval});
}

std::size_t FieldIndex(const io::ExportTable& table, const std::string& name) {
    const auto& fields = table.fields();
    for (std::size_t i = 0; i < fields.size(); ++i)
        if (fields[i].name == name) return i;
    throw Failure("the tree table has no field " + name);
}

}  // namespace varnel::vamp
