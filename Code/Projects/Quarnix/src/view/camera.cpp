// camera -- the eye in the cockpit, its lens, and the world, view and projection transforms.
#include "camera.h"

#include "entities.h"

//----------------------------------------------------------------------------------
// Global Variables Definition
//----------------------------------------------------------------------------------
SCamera g_Camera;
Matrix  g_WorldMatrix;
Matrix  g_ViewMatrix;
Matrix  g_ProjectionMatrix;
// MapToCell projects every point through this product, so it must be current before anything is
// drawn.
Matrix  g_WorldViewProjection;

//----------------------------------------------------------------------------------
// Camera
//----------------------------------------------------------------------------------
Matrix SCamera::GetViewMatrix() const
{
    Vector Right;
    Vector Forward;
    Vector Up;
    GetAxesFromAngles(m_Orientation, Right, Forward, Up);
    return Matrix::CreateViewMatrixCoords(m_Location, Right, Forward, Up);
}

// Depends on the lens fields alone, not on the pose, so moving the camera leaves this matrix
// unchanged.
Matrix SCamera::GetProjectionMatrix() const
{
    return Matrix::CreateProjectionMatrix(m_FieldOfView, m_NearClip, m_FarClip, m_AspectRatio);
}

//----------------------------------------------------------------------------------
// Transform state
//----------------------------------------------------------------------------------
static void UpdateWorldViewProjection()
{
    g_WorldViewProjection = (g_WorldMatrix * g_ViewMatrix) * g_ProjectionMatrix;
}

// Changes to the three matrices must go through these setters: assigning g_WorldMatrix directly
// would leave the product stale. DrawEntity calls this for each entity it draws.
void SetWorldMatrix(const Matrix& World)
{
    g_WorldMatrix = World;
    UpdateWorldViewProjection();
}

void SetViewMatrix(const Matrix& View)
{
    g_ViewMatrix = View;
    UpdateWorldViewProjection();
}

void SetProjectionMatrix(const Matrix& Projection)
{
    g_ProjectionMatrix = Projection;
    UpdateWorldViewProjection();
}

// A dead player no longer moves, so the camera stays where the player died.
void FollowCockpit()
{
    // Copies the pose only. The matrices do not follow until SetCameraMatrices runs, so that call
    // has to come after this one.
    g_Camera.m_Location    = g_Player.m_Location;
    g_Camera.m_Orientation = g_Player.m_Orientation;
}

// The product formed after the first call still holds the previous projection; it is right only
// after the second. The world matrix is left as it was.
void SetCameraMatrices()
{
    SetViewMatrix(g_Camera.GetViewMatrix());
    SetProjectionMatrix(g_Camera.GetProjectionMatrix());
}
