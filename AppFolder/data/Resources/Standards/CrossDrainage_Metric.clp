{
  "note": "Our own default values for culverts where roads cross streams, for a first layout; not checked against any published design standard. Lengths in metres, velocities in m/s, flows in m³/s.",
  "unit-culture": 0,
  "Culvert": {
    "AutoInsertCulvert": true,
    "AutoUpdateCulvert": true,
    "DefaultCulvertStyle": "Concrete Pipe Culvert",
    "LocateWatershedTolerance": 3.0,
    "Freeboard": 0.3,
    "MinCover": 0.3,
    "MaxCover": 10.0,
    "MinVelocity": 0.6,
    "MaxVelocity": 4.5,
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
        "family": "f0b4b0b2-325a-42fc-8aa2-9279841375ae",
        "shape": 1,
        "barrels": 1,
        "category": 1,
        "entrance": 1,
        "size": 900,
        "flow": 1.0
      }
    ]
  }
}