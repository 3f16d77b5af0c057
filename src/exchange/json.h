// The input and the result as one JSON object.
//
// Fields carry the names of the records; texts are the stored markup; every
// floating-point number is written in the shortest form that reads back to
// the same double (1.15, not 1.1499999999999999).
#pragma once

#include <string>
#include <vector>

#include "design/input.h"
#include "design/result.h"
#include "project/project.h"
#include "runs/variants.h"

namespace kavrok {

// {"input": ..., "result": ..., "warnings": [...]} and, when `variants` is
// given, "variants": [...], and when `wider` is given, the row of the wider
// search beside them, "widerVariant": {...}; objects one member per line.
std::string DesignJson(const TUlaz& u, const TRez& r, const std::vector<TLoadWarning>& warnings,
                       const std::vector<TVariant>* variants = nullptr, const TVariant* wider = nullptr);

}  // namespace kavrok
