#pragma once
// Shows a Failure at the command boundary: its text in an OK box, with a warning icon
// for a file that ended inside a fixed-size field.
#include "platform/Failure.h"

namespace varnel {

void ShowFailure(const Failure& failure);

}  // namespace varnel
