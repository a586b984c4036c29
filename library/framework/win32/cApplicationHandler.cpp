/*
 * Empty default bodies for the destructor and the two optional handler hooks.
 */
#include "framework/win32/cApplicationHandler.h"

cApplicationHandler::~cApplicationHandler() = default;

void cApplicationHandler::Idle() {
}

void cApplicationHandler::Reserved() {
}
