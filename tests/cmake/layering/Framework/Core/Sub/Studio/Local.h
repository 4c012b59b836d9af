#pragma once
// A folder of the framework's own that shares a deliverable's name.
