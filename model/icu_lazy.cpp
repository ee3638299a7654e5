/*
 * Forwards the core's ICU calls to ICU libraries opened with dlopen at run time, so nothing here
 * links against ICU. Each wrapper resolves its symbol once, on its first call, through Find, which
 * takes a handle from Open. When the library or the symbol is missing, the wrapper gives a neutral
 * result instead: the character unchanged, false, an unassigned type, equal collation, a null
 * object or zero. Where the ICU call takes a status, Failed sets that status to an error.
 */
#include "model/icu_lazy.h"

#include <dlfcn.h>

// ICU's functions carry its major version in their names (u_toupper is
// u_toupper_72), and so do its libraries' names.
#define LAZY_ICU_TEXT2(x) #x
// The two steps let a macro argument expand before # turns it into text, so
// LAZY_ICU_TEXT(U_ICU_VERSION_MAJOR_NUM) gives the number; LAZY_ICU_TEXT2 alone would give the
// macro's own name.
#define LAZY_ICU_TEXT(x) LAZY_ICU_TEXT2(x)

namespace {

enum Library { Common, International };

void *Open(Library library) {
    // Both libraries are function-local statics, so they are opened on the first call of Open,
    // whichever one is asked for, and never again. A handle stays null when dlopen fails.
    // RTLD_LOCAL keeps ICU's symbols out of the global namespace, so they are reached only through
    // dlsym.
    static void *const common = dlopen("libicuuc.so." LAZY_ICU_TEXT(U_ICU_VERSION_MAJOR_NUM), RTLD_LAZY | RTLD_LOCAL);
    static void *const international =
        dlopen("libicui18n.so." LAZY_ICU_TEXT(U_ICU_VERSION_MAJOR_NUM), RTLD_LAZY | RTLD_LOCAL);
    return library == Common ? common : international;
}

template <typename Function>
Function Find(Library library, const char *name) {
    void *handle = Open(library);
    // The result is null for a missing library or a missing symbol, and each wrapper tests it
    // before calling.
    return handle ? reinterpret_cast<Function>(dlsym(handle, name)) : nullptr;
}

// Failed keeps an error already in status and replaces only a success; a null status is left
// alone. It always returns true, so when it sits in a wrapper's condition, the early return is
// taken whenever the function is missing.
bool Failed(UErrorCode *status) {
    if (status && U_SUCCESS(*status)) *status = U_MISSING_RESOURCE_ERROR;
    return true;
}

}  // namespace

// Each function is looked up once, on its first call.
#define LAZY_ICU_FUNCTION(library, name) \
    static const auto function = Find<decltype(&::name)>(library, LAZY_ICU_TEXT(name))

namespace lazy_icu {

UChar32 u_toupper(UChar32 c) {
    // The macro declares a static named function, so the look-up runs on the first call and its
    // result, found or null, serves every later call. The name goes through LAZY_ICU_TEXT, so
    // ICU's versioned renaming applies before it becomes text. &::name takes the type from ICU's
    // global declaration, not from this same-named wrapper.
    LAZY_ICU_FUNCTION(Common, u_toupper);
    return function ? function(c) : c;
}

UChar32 u_tolower(UChar32 c) {
    LAZY_ICU_FUNCTION(Common, u_tolower);
    return function ? function(c) : c;
}

UChar32 u_foldCase(UChar32 c, uint32_t options) {
    LAZY_ICU_FUNCTION(Common, u_foldCase);
    return function ? function(c, options) : c;
}

UBool u_hasBinaryProperty(UChar32 c, UProperty which) {
    LAZY_ICU_FUNCTION(Common, u_hasBinaryProperty);
    return function ? function(c, which) : false;
}

int8_t u_charType(UChar32 c) {
    LAZY_ICU_FUNCTION(Common, u_charType);
    return function ? function(c) : int8_t(U_UNASSIGNED);
}

UCollator *ucol_open(const char *locale, UErrorCode *status) {
    LAZY_ICU_FUNCTION(International, ucol_open);
    if (!function && Failed(status)) return nullptr;
    return function(locale, status);
}

UCollator *ucol_clone(const UCollator *coll, UErrorCode *status) {
    LAZY_ICU_FUNCTION(International, ucol_clone);
    if (!function && Failed(status)) return nullptr;
    return function(coll, status);
}

void ucol_close(UCollator *coll) {
    LAZY_ICU_FUNCTION(International, ucol_close);
    if (function) function(coll);
}

UColAttributeValue ucol_getAttribute(const UCollator *coll, UColAttribute attr, UErrorCode *status) {
    LAZY_ICU_FUNCTION(International, ucol_getAttribute);
    if (!function && Failed(status)) return UCOL_DEFAULT;
    return function(coll, attr, status);
}

void ucol_setStrength(UCollator *coll, UCollationStrength strength) {
    LAZY_ICU_FUNCTION(International, ucol_setStrength);
    if (function) function(coll, strength);
}

void ucol_getContractionsAndExpansions(const UCollator *coll, USet *contractions, USet *expansions,
                                       UBool addPrefixes, UErrorCode *status) {
    LAZY_ICU_FUNCTION(International, ucol_getContractionsAndExpansions);
    if (!function && Failed(status)) return;
    function(coll, contractions, expansions, addPrefixes, status);
}

UCollationResult ucol_strcoll(const UCollator *coll, const UChar *source, int32_t sourceLength,
                              const UChar *target, int32_t targetLength) {
    LAZY_ICU_FUNCTION(International, ucol_strcoll);
    // This call has no status parameter, so a missing collator function makes every pair of
    // strings compare equal.
    return function ? function(coll, source, sourceLength, target, targetLength) : UCOL_EQUAL;
}

UCollationResult ucol_strcollUTF8(const UCollator *coll, const char *source, int32_t sourceLength,
                                  const char *target, int32_t targetLength, UErrorCode *status) {
    LAZY_ICU_FUNCTION(International, ucol_strcollUTF8);
    if (!function && Failed(status)) return UCOL_EQUAL;
    return function(coll, source, sourceLength, target, targetLength, status);
}

USet *uset_openEmpty() {
    LAZY_ICU_FUNCTION(Common, uset_openEmpty);
    return function ? function() : nullptr;
}

void uset_close(USet *set) {
    LAZY_ICU_FUNCTION(Common, uset_close);
    // A null set is passed over too, so closing the result of a uset_openEmpty that failed does
    // nothing.
    if (function && set) function(set);
}

int32_t uset_getItemCount(const USet *set) {
    LAZY_ICU_FUNCTION(Common, uset_getItemCount);
    return function && set ? function(set) : 0;
}

int32_t uset_getItem(const USet *set, int32_t itemIndex, UChar32 *start, UChar32 *end, UChar *str,
                     int32_t strCapacity, UErrorCode *ec) {
    LAZY_ICU_FUNCTION(Common, uset_getItem);
    // A null set counts as a failure, the same as a missing function: the status gets an error and
    // the call returns zero.
    if ((!function || !set) && Failed(ec)) return 0;
    return function(set, itemIndex, start, end, str, strCapacity, ec);
}

const UNormalizer2 *unorm2_getNFCInstance(UErrorCode *status) {
    LAZY_ICU_FUNCTION(Common, unorm2_getNFCInstance);
    if (!function && Failed(status)) return nullptr;
    return function(status);
}

const UNormalizer2 *unorm2_getNFDInstance(UErrorCode *status) {
    LAZY_ICU_FUNCTION(Common, unorm2_getNFDInstance);
    if (!function && Failed(status)) return nullptr;
    return function(status);
}

int32_t unorm2_normalize(const UNormalizer2 *norm2, const UChar *src, int32_t length, UChar *dest,
                         int32_t capacity, UErrorCode *status) {
    LAZY_ICU_FUNCTION(Common, unorm2_normalize);
    // A null normalizer, as a failed unorm2_getNFCInstance or unorm2_getNFDInstance returns, ends
    // here with an error status and length 0 before ICU sees it.
    if ((!function || !norm2) && Failed(status)) return 0;
    return function(norm2, src, length, dest, capacity, status);
}

int32_t unorm2_getDecomposition(const UNormalizer2 *norm2, UChar32 c, UChar *decomposition,
                                int32_t capacity, UErrorCode *status) {
    LAZY_ICU_FUNCTION(Common, unorm2_getDecomposition);
    if ((!function || !norm2) && Failed(status)) return 0;
    return function(norm2, c, decomposition, capacity, status);
}

}  // namespace lazy_icu
