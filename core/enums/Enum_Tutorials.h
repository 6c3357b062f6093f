#pragma once

// Which tutorial hint the UI template shows. The values are stored in the UI settings.
enum class Enum_Tutorials { TapToPlay = 0, Swerve = 1, TapAndHold = 2, SlingAndRelease = 3 };
