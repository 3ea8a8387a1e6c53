/*
 * Raises the containers' misuse exceptions out of line; the header's templates call these
 * functions and rely on none of them returning.
 */
#include "runtime/entity/CsDictionary.h"

namespace forge::detail {

void ThrowDuplicateKey() {
    throw ArgumentException("An item with the same key has already been added.");
}

void ThrowKeyNotFound() {
    throw KeyNotFoundException("The given key was not present in the dictionary.");
}

void ThrowModifiedDuringEnumeration() {
    throw InvalidOperationException("Collection was modified; enumeration operation may not execute.");
}

}  // namespace forge::detail
