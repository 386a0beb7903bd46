// The floor that display/view.h reaches up to.
#pragma once
