{
  "note": "Our own default values for culverts where roads cross streams, for a first layout; not checked against any published design standard. Lengths in feet, velocities in ft/s, flows in ft³/s.",
  "unit-culture": 1,
  "Culvert": {
    "AutoInsertCulvert": true,
    "AutoUpdateCulvert": true,
    "DefaultCulvertStyle": "Concrete Pipe Culvert",
    "LocateWatershedTolerance": 3.0,
    "Freeboard": 1.0,
    "MinCover": 1.0,
    "MaxCover": 33.0,
    "MinVelocity": 2.0,
    "MaxVelocity": 15.0,
    "ManningsCoefficients": {
      "1": [
        0.012,
        0.011,
        0.013
      ],
      "2": [
        0.024,
        0.022,
        0.027
      ]
    },
    "Configurations": [
      {
        "name": "Concrete Pipe Culvert",
        "style": "Concrete Pipe Culvert",
        "family": "63850ddf-b9e5-5193-b74e-0deff44af037",
        "shape": 1,
        "barrels": 1,
        "category": 1,
        "entrance": 1,
        "size": 36,
        "flow": 35.0
      }
    ]
  }
}