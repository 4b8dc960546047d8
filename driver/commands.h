// The command loop.
#pragma once

void CommandLoop();
