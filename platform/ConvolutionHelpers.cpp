/*
 * Keeps one helpers pointer per thread; a scope object replaces it and its destructor restores the
 * previous one, so scopes can nest.
 */
#include "platform/ConvolutionHelpers.h"

namespace varnel {

namespace {

thread_local ConvolutionHelpers* t_helpers = nullptr;

}  // namespace

ScopedConvolutionHelpers::ScopedConvolutionHelpers(ConvolutionHelpers* helpers) : previous_(t_helpers) {
    t_helpers = helpers;
}

ScopedConvolutionHelpers::~ScopedConvolutionHelpers() { t_helpers = previous_; }

ConvolutionHelpers* CurrentConvolutionHelpers() { return t_helpers; }

}  // namespace varnel
