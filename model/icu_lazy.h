// The few ICU functions the core calls, loaded on first use. Linking ICU
// would load its libraries (and their relocations) at every start of
// tarvish-cli, which needs them only for case rules, collation and
// normalisation; the desktop program has them loaded through Qt anyway.
#pragma once

#include <unicode/uchar.h>
#include <unicode/ucol.h>
#include <unicode/unorm2.h>
#include <unicode/uset.h>

// The same names as ICU's own; a call that cannot reach ICU fails as ICU
// fails (an error status, a null object) or gives the character unchanged.
namespace lazy_icu {

UChar32 u_toupper(UChar32 c);
UChar32 u_tolower(UChar32 c);
UChar32 u_foldCase(UChar32 c, uint32_t options);
UBool u_hasBinaryProperty(UChar32 c, UProperty which);
int8_t u_charType(UChar32 c);

UCollator *ucol_open(const char *locale, UErrorCode *status);
UCollator *ucol_clone(const UCollator *coll, UErrorCode *status);
void ucol_close(UCollator *coll);
UColAttributeValue ucol_getAttribute(const UCollator *coll, UColAttribute attr, UErrorCode *status);
void ucol_setStrength(UCollator *coll, UCollationStrength strength);
void ucol_getContractionsAndExpansions(const UCollator *coll, USet *contractions, USet *expansions,
                                       UBool addPrefixes, UErrorCode *status);
UCollationResult ucol_strcoll(const UCollator *coll, const UChar *source, int32_t sourceLength,
                              const UChar *target, int32_t targetLength);
UCollationResult ucol_strcollUTF8(const UCollator *coll, const char *source, int32_t sourceLength,
                                  const char *target, int32_t targetLength, UErrorCode *status);

USet *uset_openEmpty();
void uset_close(USet *set);
int32_t uset_getItemCount(const USet *set);
int32_t uset_getItem(const USet *set, int32_t itemIndex, UChar32 *start, UChar32 *end, UChar *str,
                     int32_t strCapacity, UErrorCode *ec);

const UNormalizer2 *unorm2_getNFCInstance(UErrorCode *status);
const UNormalizer2 *unorm2_getNFDInstance(UErrorCode *status);
int32_t unorm2_normalize(const UNormalizer2 *norm2, const UChar *src, int32_t length, UChar *dest,
                         int32_t capacity, UErrorCode *status);
int32_t unorm2_getDecomposition(const UNormalizer2 *norm2, UChar32 c, UChar *decomposition,
                                int32_t capacity, UErrorCode *status);

}  // namespace lazy_icu
