/*
 * Numbers the sections of the text store. The values serve as array indexes and set the order in
 * which the reader expects the section markers.
 */
#pragma once

namespace kalvent {

// The 29 sections of the text store, in language-file order.
enum class Section : int {
    TxtTab = 0,
    TxtProgHead_1,
    TxtSQL,
    TxtMain,
    TxtSystem,
    TxtTasten,
    TxtAnlage,
    TxtStatus,
    TxtTK4Par,
    TxtTK4ParSpan,
    TxtTK4Abg,
    TxtTK4AbgSpan,
    TxtTK4Outs,
    TxtTK4Fkt,
    TxtTK4Frt,
    TxtTKKPar,
    TxtTKKParSpan,
    TxtTKKAbg,
    TxtTKKOuts,
    TxtTKKFkt,
    TxtTK2Par,
    TxtTK2ParSpan,
    TxtTK2Abg,
    TxtTK2Outs,
    TxtTK2Fkt,
    TxtTK2Frt,
    TxtError,
    TxtContext,
    TxtDiag1,
};

// Must stay one past TxtDiag1, because loops cast 0 to kSectionCount - 1 to Section.
inline constexpr int kSectionCount = 29;

}  // namespace kalvent
